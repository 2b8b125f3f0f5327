// Writes a minimal 32-bit program image to the file named, for the program test's packages:
// zevsim reads the script after the image's last section.
#include <fstream>
#include <iostream>

#include "support/pe_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_test_stub FILE\n";
    return 2;
  }
  std::ofstream(argv[1], std::ios::binary) << zev::testing::PeImage({{0x400, 0x600}});
  return 0;
}
