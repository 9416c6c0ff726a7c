// Writes the demo data set: qclient_demogen <output folder>; after the font generator,
// qclient_demogen --captions <output folder> draws the windows' captions;
// qclient_demogen --role-file <output folder> adds the demo character's role file (its
// hot slots) unless the demo already saved one.
#include <cstdio>
#include <filesystem>
#include <string>

#include "demo_data.h"
#include "demo_role_file.h"

int main(int argc, char** argv) {
    std::string error;
    if (argc == 3 && std::string(argv[1]) == "--captions") {
        // After the bitmap font generator: the windows' captions in the real font.
        if (!qc::demo::DrawCaptions(argv[2], error)) {
            std::fprintf(stderr, "qclient_demogen: %s\n", error.c_str());
            return 1;
        }
        std::printf("captions drawn into %s/share/pic/menu.mrg\n", argv[2]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--role-file") {
        // Only the demo run gives the character its settings: with a role file (and its
        // folder) in the data every game entry loads and sends the settings, which the
        // end-to-end runs on the plain data set do not expect.
        if (!qc::demo::WriteDemoRoleFile(std::filesystem::path(argv[2]) / "share", error)) {
            std::fprintf(stderr, "qclient_demogen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // A folder name starting with '-' is an option mistyped or asked for help (--help),
    // never a place to write the data set.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s <output folder> | --captions <output folder> | --role-file <output folder>\n",
                     argv[0]);
        return 2;
    }
    if (!qc::demo::WriteDemoData(argv[1], error)) {
        std::fprintf(stderr, "qclient_demogen: %s\n", error.c_str());
        return 1;
    }
    std::printf("demo data written to %s\n", argv[1]);
    return 0;
}
