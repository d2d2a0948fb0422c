/*
 * Finds the end of the ELF image on disk by reading its tables with pread, which leaves the
 * stream's position alone. The end starts at the ELF header and only grows, over the program
 * headers, the segments, the section headers and the sections. A failed or short read ends the
 * program.
 */
#include "ProgramImage.h"

#include "SelfxError.h"

#include <elf.h>
#include <link.h>
#include <string.h>
#include <unistd.h>

static void readAt(int fd, void *data, size_t size, int64_t offset) {
    const ssize_t got = pread(fd, data, size, offset);
    if (got < 0)
        failSystem("cannot read the program file");
    if ((size_t)got != size)
        fail("the program file is not a complete ELF executable");
}

static int64_t max64(int64_t a, int64_t b) {
    return a > b ? a : b;
}

// The furthest extent of the headers, segments and sections.
int64_t programImageEnd(FILE *program) {
    const int fd = fileno(program);
    ElfW(Ehdr) header;
    readAt(fd, &header, sizeof header, 0);
    if (memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        fail("the program file is not an ELF executable");
    // The ElfW structures have this build's field widths, so a file of the other class would be
    // misread from here on.
    if (header.e_ident[EI_CLASS] != (sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32))
        fail("the program file has an unknown ELF class");
    int64_t end = header.e_ehsize;

    // With e_phoff 64 and 13 headers of 56 bytes the table ends at 64 + 728 = 792.
    end = max64(end, header.e_phoff + (int64_t)header.e_phnum * header.e_phentsize);
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        readAt(fd, &segment, sizeof segment, header.e_phoff + (int64_t)i * header.e_phentsize);
        // The size in the file, not p_memsz, which also counts zeroed memory that takes no file
        // bytes.
        end = max64(end, segment.p_offset + segment.p_filesz);
    }

    if (header.e_shoff == 0)
        return end;
    uint64_t sectionCount = header.e_shnum;
    if (sectionCount == 0) {
        // Past SHN_LORESERVE sections the count lives in the first section header.
        ElfW(Shdr) first;
        readAt(fd, &first, sizeof first, header.e_shoff);
        sectionCount = first.sh_size;
    }
    end = max64(end, header.e_shoff + (int64_t)sectionCount * header.e_shentsize);
    for (uint64_t i = 0; i < sectionCount; ++i) {
        ElfW(Shdr) section;
        readAt(fd, &section, sizeof section, header.e_shoff + (int64_t)i * header.e_shentsize);
        // A SHT_NOBITS section has a size but no bytes in the file; counting it would put the end
        // too far.
        if (section.sh_type != SHT_NOBITS)
            end = max64(end, section.sh_offset + section.sh_size);
    }
    return end;
}
