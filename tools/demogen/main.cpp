// Writes the demo data set: qclient_demogen <output folder>
#include <cstdio>

#include "demo_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!qc::demo::WriteDemoData(argv[1], error)) {
        std::fprintf(stderr, "qclient_demogen: %s\n", error.c_str());
        return 1;
    }
    std::printf("demo data written to %s\n", argv[1]);
    return 0;
}
