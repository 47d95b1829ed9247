// Fuzzes the drawing reader with whole files: any bytes load or are refused with a
// message, without a crash, a hang or memory out of proportion to the file.
#include "platform/cad/drawing.h"
#include "platform/cad/dxf_file.h"

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cad::Drawing drawing;
    cad::dxf::LoadReport report;
    const std::string content(reinterpret_cast<const char*>(data), size);
    if (cad::dxf::readDrawing(drawing, content, "fuzz.dxf", report)) {
        // What the load kept is walked once, as the window would, and saved: what the
        // program writes, it reads again.
        (void)drawing.extents();
        (void)cad::dxf::droppedSummary(report);
        const std::string saved = cad::dxf::toDxfText(drawing);
        cad::Drawing again;
        cad::dxf::LoadReport second;
        if (!cad::dxf::readDrawing(again, saved, "saved.dxf", second))
            std::abort();
    }
    return 0;
}
