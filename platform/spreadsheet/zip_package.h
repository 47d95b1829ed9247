#pragma once
// The zip packages that .xlsx and .ods files are: reading parts with bounds, and
// writing a package.
//
// A small file can claim, or unpack to, gigabytes. The reader takes the sizes from
// the package's central directory, refuses a part or a package larger than its
// bound before anything is unpacked, and stops unpacking a part at its stated size,
// so that no package costs more memory than the bounds allow.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

// A package that cannot be read; what() is a Greek sentence for the user.
class PackageError : public std::runtime_error {
public:
    explicit PackageError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct PackageLimits {
    std::uint64_t partBytes = 64ull << 20;      // one unpacked part
    std::uint64_t packageBytes = 160ull << 20;  // all unpacked parts together
    std::size_t entries = 10000;
};

class ZipReader {
public:
    // Reads the directory of the package in bytes, which must outlive the reader.
    // Throws PackageError when it is no zip package or exceeds the limits.
    explicit ZipReader(const QByteArray& bytes, PackageLimits limits = {});

    static bool looksLikeZip(const QByteArray& bytes);

    const std::vector<std::string>& names() const { return names_; }
    bool contains(std::string_view name) const;
    // The unpacked part; throws PackageError when it is missing, damaged, or larger
    // than the limits (each part, and all parts read so far together).
    std::string read(std::string_view name) const { return read(name, limits_.partBytes); }
    // The same with a bound of its own for this part (a worksheet).
    std::string read(std::string_view name, std::uint64_t partBytes) const;
    // The unpacked part, or nothing ("") when the package has no such part.
    std::string readIfPresent(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t localHeader = 0;
    };
    const Entry* find(std::string_view name) const;

    const QByteArray& bytes_;
    PackageLimits limits_;
    mutable std::uint64_t unpacked_ = 0;  // what the parts read so far unpacked to
    std::vector<Entry> entries_;
    std::vector<std::string> names_;
};

// Builds a package in memory, each part compressed (at most 4 GB in all).
class ZipWriter {
public:
    enum class Packing { Smallest, Fastest };
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Large parts are packed fastest, small ones smallest.
    void add(const std::string& name, std::string_view content);
    // A part given piece by piece: next() gives the pieces in order and nothing
    // after the last, so that a large part need not stand in memory whole.
    void addPieces(const std::string& name, const std::function<std::optional<std::string_view>()>& next,
                   Packing packing = Packing::Smallest);
    // The same for a writer that pushes its pieces: beginPart, write each piece in
    // order, endPart. The pieces are packed straight into the package as they come.
    void beginPart(const std::string& name, Packing packing = Packing::Smallest);
    void write(std::string_view piece);
    void endPart();
    // The finished package.
    QByteArray finish();
    // What the parts added so far unpack to, together.
    std::uint64_t unpackedBytes() const { return unpacked_; }

private:
    struct Deflating;
    void pump(int flush);

    std::unique_ptr<Deflating> open_;  // the part being written, if any
    struct Written {
        std::string name;
        std::uint32_t crc;
        std::uint32_t compressedSize;
        std::uint32_t size;
        std::uint32_t offset;
    };
    QByteArray out_;
    std::vector<Written> written_;
    std::uint64_t unpacked_ = 0;
};

}  // namespace workbook
