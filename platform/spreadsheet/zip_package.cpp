/*
 * Reads and writes zip packages held in memory. ZipReader parses the central directory when
 * constructed and unpacks a part only when read() asks for it, checking its size against the
 * limits before and its crc after. ZipWriter packs one part at a time into a growing byte array,
 * by beginPart, any number of write calls and endPart; finish() then appends the directory built
 * from the notes kept on each part. Both sides treat the fields as little-endian, through Bytes
 * when reading and putLe when writing.
 */
#include "platform/spreadsheet/zip_package.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace workbook {
namespace {

// The record signatures as little-endian numbers: 0x04034b50 lies in the file as the bytes 50 4b
// 03 04, the "PK\x03\x04" that looksLikeZip tests for.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kZip64EndOfDirectory = 0x06064b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint16_t kZip64Extra = 0x0001;

QString damaged() { return QStringLiteral("Το αρχείο είναι κατεστραμμένο (το πακέτο zip δεν διαβάζεται)."); }

// Little-endian fields of the package, every read checked against its end.
class Bytes {
public:
    // Keeps only a pointer, so the byte array must outlive this object and stay unchanged.
    explicit Bytes(const QByteArray& bytes)
        : data_(reinterpret_cast<const unsigned char*>(bytes.constData())), size_(static_cast<std::uint64_t>(bytes.size()))
    {
    }
    std::uint64_t size() const { return size_; }
    // Written as a subtraction because at + count could wrap for offsets taken from the file. The
    // first test keeps size_ - at from wrapping in turn: with size 100, at 90 and count 20, it
    // compares 20 with 10 and refuses.
    bool has(std::uint64_t at, std::uint64_t count) const { return at <= size_ && count <= size_ - at; }
    std::uint64_t field(std::uint64_t at, int width) const
    {
        if (!has(at, static_cast<std::uint64_t>(width)))
            throw PackageError(damaged());
        std::uint64_t value = 0;
        // From the highest byte down: the bytes 50 4b give 0x4b, then 0x4b50.
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | data_[at + static_cast<std::uint64_t>(i)];
        return value;
    }
    std::uint16_t u16(std::uint64_t at) const { return static_cast<std::uint16_t>(field(at, 2)); }
    std::uint32_t u32(std::uint64_t at) const { return static_cast<std::uint32_t>(field(at, 4)); }
    std::uint64_t u64(std::uint64_t at) const { return field(at, 8); }
    // The view points into the package and is valid no longer than its bytes.
    std::string_view text(std::uint64_t at, std::uint64_t count) const
    {
        if (!has(at, count))
            throw PackageError(damaged());
        return {reinterpret_cast<const char*>(data_ + at), static_cast<std::size_t>(count)};
    }
    // Without a check of its own: the caller has to test the whole range with has() first, as
    // ZipReader::read does.
    const unsigned char* at(std::uint64_t offset) const { return data_ + offset; }

private:
    const unsigned char* data_;
    std::uint64_t size_;
};

// The offset of the end-of-directory record: the last one within the last 64 KB.
std::uint64_t findEndOfDirectory(const Bytes& b)
{
    // The record takes 22 bytes even without a comment.
    if (b.size() < 22)
        throw PackageError(damaged());
    // The record ends with a comment of up to 65535 bytes, so it can begin that much earlier. In a
    // package of 100000 bytes the search runs from 99978 down to 34443.
    const std::uint64_t earliest = b.size() > 22 + 65535 ? b.size() - 22 - 65535 : 0;
    for (std::uint64_t at = b.size() - 22;; --at) {
        if (b.u32(at) == kEndOfDirectory)
            return at;
        // The loop ends here and not in its head, because earliest may be 0 and an unsigned offset
        // would wrap below it.
        if (at == earliest)
            break;
    }
    throw PackageError(damaged());
}

void putLe(QByteArray& out, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t crcOf(const char* data, std::size_t size)
{
    // Called without data, crc32 gives the starting value of the checksum.
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // zlib takes lengths as uInt, which is narrower than size_t on 64-bit platforms, so larger
        // data goes through in chunks.
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace

bool ZipReader::looksLikeZip(const QByteArray& bytes) { return bytes.startsWith("PK\x03\x04"); }

// Reads the whole central directory but unpacks nothing. A damaged entry, too many entries or an
// encrypted part refuses the package as a whole.
ZipReader::ZipReader(const QByteArray& bytes, PackageLimits limits) : bytes_(bytes), limits_(limits)
{
    const Bytes b(bytes);
    const std::uint64_t end = findEndOfDirectory(b);
    std::uint64_t count = b.u16(end + 10);
    std::uint64_t directory = b.u32(end + 16);
    // A field filled with ones means that the value stands in the zip64 record. A locator of 20
    // bytes directly before the end record gives that record's offset.
    if (count == 0xFFFF || directory == 0xFFFFFFFF) {
        if (end < 20 || b.u32(end - 20) != kZip64Locator)
            throw PackageError(damaged());
        const std::uint64_t record = b.u64(end - 20 + 8);
        if (b.u32(record) != kZip64EndOfDirectory)
            throw PackageError(damaged());
        count = b.u64(record + 32);
        directory = b.u64(record + 48);
    }
    // Checked before the loop, so that a huge stated count cannot fill the entry list.
    if (count > limits.entries)
        throw PackageError(QStringLiteral("Το αρχείο έχει περισσότερα από %1 μέρη· δεν ανοίγει.").arg(limits.entries));
    std::uint64_t at = directory;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (b.u32(at) != kCentralHeader)
            throw PackageError(damaged());
        Entry e;
        const std::uint16_t flags = b.u16(at + 8);
        e.method = b.u16(at + 10);
        e.crc = b.u32(at + 16);
        // For a large part these fields hold only 0xFFFFFFFF until the extra field below replaces
        // them.
        e.compressedSize = b.u32(at + 20);
        e.size = b.u32(at + 24);
        const std::uint16_t nameLength = b.u16(at + 28);
        const std::uint16_t extraLength = b.u16(at + 30);
        const std::uint16_t commentLength = b.u16(at + 32);
        e.localHeader = b.u32(at + 42);
        e.name = std::string(b.text(at + 46, nameLength));
        // Sizes that do not fit 32 bits stand in the zip64 extra field, in this order.
        std::uint64_t extra = at + 46 + nameLength;
        const std::uint64_t extraEnd = extra + extraLength;
        // The extra field is a row of blocks, each with a 2-byte id, a 2-byte length and its data.
        // Blocks with other ids are stepped over by their length.
        while (extra + 4 <= extraEnd) {
            const std::uint16_t id = b.u16(extra);
            const std::uint16_t length = b.u16(extra + 2);
            if (id == kZip64Extra) {
                std::uint64_t field = extra + 4;
                // Only values marked with 0xFFFFFFFF are present, so field moves on only for
                // those. If the size and the header offset are marked, the first 8 bytes are the
                // size and the next 8 the offset, while the compressed size keeps its 32-bit
                // value.
                for (std::uint64_t* value : {&e.size, &e.compressedSize, &e.localHeader})
                    if (*value == 0xFFFFFFFF && field + 8 <= extra + 4 + length) {
                        *value = b.u64(field);
                        field += 8;
                    }
            }
            extra += 4 + static_cast<std::uint64_t>(length);
        }
        // Bit 0 of the flags marks an encrypted part.
        if (flags & 0x0001)
            throw PackageError(QStringLiteral("Το αρχείο είναι κρυπτογραφημένο· δεν ανοίγει."));
        // The name is copied first, since the next line moves the entry away.
        names_.push_back(e.name);
        entries_.push_back(std::move(e));
        // The next entry begins after this one's 46 fixed bytes, name, extra field and comment.
        at = extraEnd + commentLength;
    }
}

const ZipReader::Entry* ZipReader::find(std::string_view name) const
{
    // A linear search; of two parts with the same name the first in the directory is found.
    for (const Entry& e : entries_)
        if (e.name == name)
            return &e;
    return nullptr;
}

bool ZipReader::contains(std::string_view name) const { return find(name) != nullptr; }

// A missing part gives empty text and so looks like an empty one. A part that is present but
// damaged or too large still throws.
std::string ZipReader::readIfPresent(std::string_view name) const
{
    return contains(name) ? read(name) : std::string();
}

std::string ZipReader::read(std::string_view name, std::uint64_t partBytes) const
{
    const Entry* e = find(name);
    if (!e)
        throw PackageError(QStringLiteral("Λείπει το μέρος '%1' του αρχείου.").arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
    // Bounded before anything is unpacked: the stated size is all the room the part gets.
    if (e->size > partBytes)
        throw PackageError(QStringLiteral("Το μέρος '%1' του αρχείου ξεπερνά τα %2 MB όταν αποσυμπιεστεί· το αρχείο δεν ανοίγει.")
                               .arg(QString::fromStdString(e->name))
                               .arg(partBytes >> 20));
    // The room left for the package as a whole. With a limit of 100 MB and 90 MB unpacked, a part
    // of 20 MB is refused. The min keeps the subtraction from wrapping if the total has passed the
    // limit.
    if (e->size > limits_.packageBytes - std::min(unpacked_, limits_.packageBytes))
        throw PackageError(QStringLiteral("Το αρχείο ξεπερνά τα %1 MB όταν αποσυμπιεστεί· δεν ανοίγει.")
                               .arg(limits_.packageBytes >> 20));
    const Bytes b(bytes_);
    if (b.u32(e->localHeader) != kLocalHeader)
        throw PackageError(damaged());
    // The data follows the local header's 30 fixed bytes, name and extra field. The lengths are
    // taken from the local header because its extra field may differ from the directory's.
    const std::uint64_t data = e->localHeader + 30 + b.u16(e->localHeader + 26) + b.u16(e->localHeader + 28);
    if (!b.has(data, e->compressedSize))
        throw PackageError(damaged());
    // Counted before unpacking, and again if the same part is read twice, so the total measures
    // the work done and not the parts seen.
    unpacked_ += e->size;

    std::string out(static_cast<std::size_t>(e->size), '\0');
    if (e->method == 0) {
        // A stored part is its own content, so the two sizes must agree; the copy below relies on
        // it, as only compressedSize bytes were checked.
        if (e->compressedSize != e->size)
            throw PackageError(damaged());
        std::copy_n(b.at(data), static_cast<std::size_t>(e->size), out.begin());
    } else if (e->method == 8) {
        z_stream z{};
        // Negative window bits mean a bare deflate stream, without zlib's header and checksum,
        // which is what a zip holds.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            throw PackageError(damaged());
        std::uint64_t inputLeft = e->compressedSize;
        std::uint64_t outputLeft = e->size;
        const unsigned char* input = b.at(data);
        auto* output = reinterpret_cast<unsigned char*>(out.data());
        int status = Z_OK;
        while (status == Z_OK) {
            // Input and output are offered in pieces of at most 1 GB, because zlib counts them in
            // uInt while the sizes here have 64 bits.
            const auto in = static_cast<uInt>(std::min<std::uint64_t>(inputLeft, 1u << 30));
            const auto room = static_cast<uInt>(std::min<std::uint64_t>(outputLeft, 1u << 30));
            z.next_in = const_cast<Bytef*>(input);
            z.avail_in = in;
            z.next_out = output;
            z.avail_out = room;
            status = inflate(&z, Z_NO_FLUSH);
            // What inflate took and made is the difference from what was offered; all four
            // positions move by it, so the next round goes on where this one stopped.
            const std::uint64_t used = in - z.avail_in;
            const std::uint64_t made = room - z.avail_out;
            input += used;
            inputLeft -= used;
            output += made;
            outputLeft -= made;
            // More output than the part states, or no progress: damaged.
            if (status == Z_OK && (outputLeft == 0 || (used == 0 && made == 0)))
                status = Z_DATA_ERROR;
            if (status == Z_BUF_ERROR)
                status = Z_DATA_ERROR;
        }
        // Released before the outcome is judged, so that the throw below leaks nothing.
        inflateEnd(&z);
        // The stream must end by itself and have filled exactly the stated size; a shorter part is
        // damaged too.
        if (status != Z_STREAM_END || outputLeft != 0)
            throw PackageError(damaged());
    } else {
        throw PackageError(QStringLiteral("Το μέρος '%1' του αρχείου είναι συμπιεσμένο με τρόπο που δεν υποστηρίζεται.")
                               .arg(QString::fromStdString(e->name)));
    }
    if (crcOf(out.data(), out.size()) != e->crc)
        throw PackageError(damaged());
    return out;
}

// ---------------------------------------------------------------- writing

// Parts this large (the sheets of a big workbook) are packed at zlib's fastest level:
// several times faster than its default, for a part about a fifth larger.
constexpr std::size_t kLargePart = 1 << 20;

void ZipWriter::add(const std::string& name, std::string_view content)
{
    // From 1048576 bytes on a part counts as large.
    beginPart(name, content.size() >= kLargePart ? Packing::Fastest : Packing::Smallest);
    write(content);
    endPart();
}

void ZipWriter::addPieces(const std::string& name, const std::function<std::optional<std::string_view>()>& next,
                          Packing packing)
{
    beginPart(name, packing);
    // Only an empty optional ends the part; an empty piece adds nothing and the loop goes on. Each
    // piece is packed before the next is asked for, so the source may reuse its buffer.
    for (auto piece = next(); piece; piece = next())
        write(*piece);
    endPart();
}

// The part being packed: its deflate stream and what its local header needs.
struct ZipWriter::Deflating {
    z_stream z{};
    Written entry{};
    // The running checksum of the content before packing, as is size below; both are final only in
    // endPart.
    uLong crc = crc32(0L, Z_NULL, 0);
    std::uint64_t size = 0;
    std::uint64_t dataStart = 0;  // where the packed bytes begin in the package
    // Also runs when beginPart throws because deflateInit2 failed: the zeroed stream has no state
    // then, and deflateEnd merely reports that.
    ~Deflating() { deflateEnd(&z); }
};

ZipWriter::ZipWriter() = default;
ZipWriter::~ZipWriter() = default;

// The local header goes out first with its crc and sizes left 0; endPart fills them
// in, so that the packed bytes can go straight into the package behind it.
void ZipWriter::beginPart(const std::string& name, Packing packing)
{
    // Parts lie one behind the other in out_, so a second cannot begin before the first has ended.
    if (open_)
        throw std::logic_error("a zip part is still open");
    // Kept on the heap because zlib's state points back at its z_stream, which therefore must not
    // change its address when open_ takes it over.
    auto part = std::make_unique<Deflating>();
    if (deflateInit2(&part->z, packing == Packing::Fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                     -MAX_WBITS, 8, Z_DEFAULT_STRATEGY)
        != Z_OK)
        throw std::runtime_error("deflateInit2");
    // Offsets in these headers have 32 bits. The sum is made in 64 bits and covers the 30 fixed
    // bytes and the name about to be added.
    if (static_cast<std::uint64_t>(out_.size()) + name.size() + 30 > 0xFFFFFFFFull)
        throw std::runtime_error("package larger than 4 GB");
    part->entry = Written{name, 0, 0, 0, static_cast<std::uint32_t>(out_.size())};
    putLe(out_, kLocalHeader, 4);
    putLe(out_, 20, 2);      // version needed: 2.0
    putLe(out_, 0x0800, 2);  // names in UTF-8
    putLe(out_, 8, 2);       // deflate
    putLe(out_, 0, 2);       // time
    putLe(out_, 0x0021, 2);  // date: 1 January 1980
    putLe(out_, 0, 4);       // crc, packed and unpacked size: filled in by endPart
    putLe(out_, 0, 4);
    putLe(out_, 0, 4);
    putLe(out_, name.size(), 2);
    putLe(out_, 0, 2);
    out_.append(name.data(), static_cast<qsizetype>(name.size()));
    part->dataStart = static_cast<std::uint64_t>(out_.size());
    // Set last, so a failure above leaves no part open.
    open_ = std::move(part);
}

// Deflates what the stream holds into the package, 64 KB at a time.
void ZipWriter::pump(int flush)
{
    char buffer[1 << 16];
    z_stream& z = open_->z;
    int status = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = deflate(&z, flush);
        // Z_BUF_ERROR is let through: it only says that there was nothing left to do, as when the
        // round before had filled the buffer exactly with the last bytes.
        if (status == Z_STREAM_ERROR)
            throw std::runtime_error("deflate");
        out_.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
        if (static_cast<std::uint64_t>(out_.size()) > 0xFFFFFFFFull)
            throw std::runtime_error("package larger than 4 GB");
    } while (z.avail_out == 0 && status == Z_OK);
    // With Z_FINISH the stream has to be closed by now, or the part would be cut short.
    if (flush == Z_FINISH && status != Z_STREAM_END)
        throw std::runtime_error("deflate");
}

void ZipWriter::write(std::string_view piece)
{
    if (!open_)
        throw std::logic_error("no zip part is open");
    for (std::string_view rest = piece; !rest.empty();) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(rest.size(), 1u << 30));
        // Taken before the packing, since a zip's crc is that of the unpacked content.
        open_->crc = crc32(open_->crc, reinterpret_cast<const Bytef*>(rest.data()), chunk);
        // zlib's field is not const, but deflate does not change its input.
        open_->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data()));
        open_->z.avail_in = chunk;
        pump(Z_NO_FLUSH);
        open_->size += chunk;
        rest.remove_prefix(chunk);
    }
    if (open_->size > 0xFFFFFFFFull)
        throw std::runtime_error("package larger than 4 GB");
}

void ZipWriter::endPart()
{
    if (!open_)
        throw std::logic_error("no zip part is open");
    // Brings out what zlib still holds back; only after it does out_.size() give the end of the
    // packed data.
    pump(Z_FINISH);
    // open_ is empty from here on, so the next part may begin, and the stream is released when
    // this function returns.
    const std::unique_ptr<Deflating> part = std::move(open_);
    Written& w = part->entry;
    w.crc = static_cast<std::uint32_t>(part->crc);
    w.compressedSize = static_cast<std::uint32_t>(static_cast<std::uint64_t>(out_.size()) - part->dataStart);
    w.size = static_cast<std::uint32_t>(part->size);
    unpacked_ += part->size;
    // Fetched after the last append, because growing the array may move its bytes.
    char* header = out_.data() + w.offset;
    // Positions within the local header: its signature and the five 2-byte fields after it take 4
    // + 10 = 14 bytes, then crc, packed size and unpacked size follow, 4 bytes each.
    for (const auto& [at, value] : {std::pair{14, w.crc}, std::pair{18, w.compressedSize}, std::pair{22, w.size}})
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    // Moved only now, as the header above is filled from it.
    written_.push_back(std::move(w));
}

QByteArray ZipWriter::finish()
{
    if (open_)
        throw std::logic_error("a zip part is still open");
    // The directory starts where the last part ends; the end record needs this offset.
    const auto directory = static_cast<std::uint32_t>(out_.size());
    // Each entry repeats the values of its part's local header and adds the offset at which that
    // header lies, which is how a reader finds the part.
    for (const Written& w : written_) {
        putLe(out_, kCentralHeader, 4);
        putLe(out_, 20, 2);  // made by: version 2.0
        putLe(out_, 20, 2);
        putLe(out_, 0x0800, 2);
        putLe(out_, 8, 2);
        putLe(out_, 0, 2);
        putLe(out_, 0x0021, 2);
        putLe(out_, w.crc, 4);
        putLe(out_, w.compressedSize, 4);
        putLe(out_, w.size, 4);
        putLe(out_, w.name.size(), 2);
        putLe(out_, 0, 2);  // extra
        putLe(out_, 0, 2);  // comment
        putLe(out_, 0, 2);  // disk
        putLe(out_, 0, 2);  // internal attributes
        putLe(out_, 0, 4);  // external attributes
        putLe(out_, w.offset, 4);
        out_.append(w.name.data(), static_cast<qsizetype>(w.name.size()));
    }
    // Measured before the end record is appended, since that is not part of the directory.
    const auto directorySize = static_cast<std::uint32_t>(out_.size()) - directory;
    putLe(out_, kEndOfDirectory, 4);
    putLe(out_, 0, 2);
    putLe(out_, 0, 2);
    // The number of entries stands twice: for this disk and for the package as a whole, which are
    // the same here.
    putLe(out_, written_.size(), 2);
    putLe(out_, written_.size(), 2);
    putLe(out_, directorySize, 4);
    putLe(out_, directory, 4);
    putLe(out_, 0, 2);
    // out_ is a member, so without the move the whole package would be copied. The writer no
    // longer holds it afterwards.
    return std::move(out_);
}

}  // namespace workbook
