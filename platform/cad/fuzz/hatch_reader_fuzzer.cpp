// Fuzzes the hatch part of the drawing reader: the input is the pairs of one HATCH
// entity after its "0 HATCH", a group code line and a value line each. Every pair is
// handed over as it stands, values the reader would refuse included.
#include "platform/cad/dxf_hatch_reader.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool nextLine(std::string_view& rest, std::string& line)
{
    if (rest.empty())
        return false;
    const std::size_t end = rest.find('\n');
    line.assign(rest.substr(0, end));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    cad::dxf::HatchReader reader;
    std::string codeLine, value;
    while (nextLine(rest, codeLine) && nextLine(rest, value)) {
        std::string_view code = codeLine;
        while (!code.empty() && code.front() == ' ')
            code.remove_prefix(1);
        int number = 0;
        if (std::from_chars(code.data(), code.data() + code.size(), number).ec != std::errc())
            return 0;
        reader.pair(number, value);
    }
    reader.finish();
    std::size_t points = 0;
    for (const auto& loop : reader.loops())
        points += loop.vertices.size() + loop.curves.size();
    (void)points;
    return 0;
}
