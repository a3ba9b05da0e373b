// Runs the fuzz checks once on each file of the folders or files it is given,
// so that the starting inputs and every past finding are checked by the test
// suite of any compiler, without the fuzzer.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/neuron_checks.h"

namespace {

std::vector<std::filesystem::path> inputs_of(
    const std::filesystem::path& path) {
  if (!std::filesystem::is_directory(path)) {
    return {path};
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t replayed = 0;
  std::size_t sweep_decisions = 0;
  std::size_t runs = 0;
  for (int i = 1; i < argc; ++i) {
    for (const std::filesystem::path& file : inputs_of(argv[i])) {
      std::ifstream stream(file, std::ios::binary);
      if (!stream) {
        std::cerr << "cannot read " << file << '\n';
        return 1;
      }
      const std::string bytes{std::istreambuf_iterator<char>(stream), {}};
      std::cout << file.filename().string() << '\n';
      const InputChecks checks = check_input(bytes);
      ++replayed;
      sweep_decisions += checks.sweep_decision ? 1 : 0;
      runs += checks.run ? 1 : 0;
    }
  }
  std::cout << replayed << " inputs checked, " << sweep_decisions
            << " sweep decisions compared with the walk, " << runs
            << " runs compared\n";
  return replayed > 0 ? 0 : 1;
}
