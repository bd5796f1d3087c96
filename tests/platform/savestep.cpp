// One whole-file write, for a test to trace its system calls: "pack TABLE" deletes the
// table's first record and packs it; "text FILE" writes a line over the file.

#include "dbftable.h"
#include "durablefile.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string step = argv[1];
    try {
        if (step == "pack") {
            DbfTable table({{"ID", FieldType::Character, 40}});
            table.Open(argv[2]);
            table.Delete();
            table.Pack();
        } else if (step == "text")
            ::close(ReplaceFile(argv[2], -1, "written\r\n"));
        else
            return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
