#include "ProgramImage.h"

#include "SelfxError.h"

#include <string.h>

static void readAt(FILE *file, void *data, size_t size, int64_t offset) {
    if (fseeko(file, offset, SEEK_SET) != 0)
        failSystem("cannot read the program file");
    if (fread(data, 1, size, file) != size) {
        if (ferror(file))
            failSystem("cannot read the program file");
        fail("the program file is not a complete PE executable");
    }
}

// Little-endian fields, as PE files store them on every machine.
static uint32_t field(const unsigned char *bytes, size_t size) {
    uint32_t value = 0;
    for (size_t i = size; i > 0; --i)
        value = value << 8 | bytes[i - 1];
    return value;
}

static int64_t max64(int64_t a, int64_t b) {
    return a > b ? a : b;
}

enum {
    CoffHeaderSize = 20,
    SectionHeaderSize = 40,
    SymbolSize = 18,
    Pe32PlusMagic = 0x20b,
    // In the optional header of PE32+: the count of data directories, then the directories.
    DirectoryCountOffset = 108,
    DirectoriesOffset = 112,
    CertificateDirectory = 4,
};

// Not SizeOfImage, which measures the image in memory: on disk the image ends with the last
// section's raw data, the COFF symbol table with its string table, or the certificate table,
// whichever lies furthest.
int64_t programImageEnd(FILE *program) {
    unsigned char dos[64];
    readAt(program, dos, sizeof dos, 0);
    if (memcmp(dos, "MZ", 2) != 0)
        fail("the program file is not a PE executable");
    const int64_t peOffset = field(dos + 0x3c, 4);
    unsigned char signature[4 + CoffHeaderSize];
    readAt(program, signature, sizeof signature, peOffset);
    if (memcmp(signature, "PE\0\0", 4) != 0)
        fail("the program file is not a PE executable");
    const unsigned char *coff = signature + 4;
    const uint32_t sectionCount = field(coff + 2, 2);
    const int64_t symbolTable = field(coff + 8, 4);
    const int64_t symbolCount = field(coff + 12, 4);
    const uint32_t optionalSize = field(coff + 16, 2);
    const int64_t optionalOffset = peOffset + 4 + CoffHeaderSize;
    const int64_t sectionsOffset = optionalOffset + optionalSize;

    int64_t end = sectionsOffset + (int64_t)sectionCount * SectionHeaderSize;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        unsigned char section[SectionHeaderSize];
        readAt(program, section, sizeof section, sectionsOffset + (int64_t)i * SectionHeaderSize);
        const int64_t rawSize = field(section + 16, 4);
        const int64_t rawOffset = field(section + 20, 4);
        if (rawSize > 0)
            end = max64(end, rawOffset + rawSize);
    }

    if (symbolTable != 0) {
        // The string table follows the symbols; its first four bytes give its own length.
        const int64_t strings = symbolTable + symbolCount * SymbolSize;
        unsigned char length[4];
        readAt(program, length, sizeof length, strings);
        end = max64(end, strings + max64(4, field(length, 4)));
    }

    unsigned char optional[DirectoriesOffset + 8 * (CertificateDirectory + 1)];
    if (optionalSize >= sizeof optional) {
        readAt(program, optional, sizeof optional, optionalOffset);
        if (field(optional, 2) != Pe32PlusMagic)
            fail("the program file is not a 64-bit PE executable");
        if (field(optional + DirectoryCountOffset, 4) > CertificateDirectory) {
            // The certificate table's address is a file offset, not a virtual one.
            const unsigned char *directory =
                optional + DirectoriesOffset + 8 * CertificateDirectory;
            const int64_t offset = field(directory, 4);
            const int64_t size = field(directory + 4, 4);
            if (offset != 0 && size != 0)
                end = max64(end, offset + size);
        }
    }
    return end;
}
