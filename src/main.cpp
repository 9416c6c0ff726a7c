// Program entry. For now it only starts, prints its version and ends.
#include <cstdio>

int main(int argc, char** argv) {
    std::printf("qclient %s\n", QCLIENT_VERSION);
    return 0;
}
