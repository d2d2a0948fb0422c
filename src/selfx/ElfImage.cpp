/*
 * Finds the end of an ELF image of either class, chosen at run time from the file's identification
 * bytes. One template then walks the headers, segments and sections for both classes and keeps the
 * furthest extent. Failures leave as exceptions, and the reads do not move the descriptor's
 * position.
 */
#include "ElfImage.h"

#include "SelfxError.h"

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <unistd.h>

namespace {

// pread gives fewer bytes than asked when the file ends first, so a short count means a truncated
// image.
void readAt(int fd, void *data, std::size_t size, std::int64_t offset) {
    const ssize_t got = ::pread(fd, data, size, offset);
    if (got < 0)
        throwSystemError("cannot read the program file");
    if (std::size_t(got) != size)
        throw SelfxError("the program file is not a complete ELF executable");
}

// The field names are the same in both classes, but widths and order differ, so the three types
// must belong to one class.
template <typename Ehdr, typename Phdr, typename Shdr> std::int64_t imageEnd(int fd) {
    Ehdr header;
    readAt(fd, &header, sizeof header, 0);
    std::int64_t end = header.e_ehsize;

    // The explicit 64-bit type is needed because the operands' types differ between the classes.
    end = std::max<std::int64_t>(end, header.e_phoff +
                                          std::int64_t(header.e_phnum) * header.e_phentsize);
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Phdr segment;
        readAt(fd, &segment, sizeof segment, header.e_phoff + std::int64_t(i) * header.e_phentsize);
        // Zeroed memory beyond p_filesz has no bytes in the file.
        end = std::max<std::int64_t>(end, segment.p_offset + segment.p_filesz);
    }

    if (header.e_shoff == 0)
        return end;
    std::uint64_t sectionCount = header.e_shnum;
    if (sectionCount == 0) {
        // Past SHN_LORESERVE sections the count lives in the first section header.
        Shdr first;
        readAt(fd, &first, sizeof first, header.e_shoff);
        sectionCount = first.sh_size;
    }
    end = std::max<std::int64_t>(end,
                                 header.e_shoff + std::int64_t(sectionCount) * header.e_shentsize);
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        Shdr section;
        readAt(fd, &section, sizeof section, header.e_shoff + std::int64_t(i) * header.e_shentsize);
        // SHT_NOBITS sections state a size but fill no file space.
        if (section.sh_type != SHT_NOBITS)
            end = std::max<std::int64_t>(end, section.sh_offset + section.sh_size);
    }
    return end;
}

} // namespace

// e_ident has the same layout in both classes, so it can be read before the header's type is
// known.
std::int64_t elfImageEnd(int fd) {
    unsigned char ident[EI_NIDENT];
    readAt(fd, ident, sizeof ident, 0);
    if (std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        throw SelfxError("the program file is not an ELF executable");
    switch (ident[EI_CLASS]) {
    case ELFCLASS64:
        return imageEnd<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(fd);
    case ELFCLASS32:
        return imageEnd<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(fd);
    default:
        throw SelfxError("the program file has an unknown ELF class");
    }
}
