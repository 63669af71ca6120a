// korvalesta-sample-generator ROOT: writes the sample game's meshes, clips, textures, sounds and maps as a
// content root, for the packer to take after content/base and before the game's own folder.
#include "sample_content.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: korvalesta-sample-generator ROOT\n";
        return 2;
    }
    try {
        kv::sample::WriteSampleContent(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "korvalesta-sample-generator: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
