// caisuanbao-cli volume L D [N]: the unit volume of one log, and the line
// volume of N pieces, each as the log list writes it.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "base/Numbers.h"
#include "cli/Commands.h"
#include "logpage/LogVolume.h"

namespace csb::cli {

namespace {

struct VolumeOptions {
    std::string length, diameter;
    std::optional<std::string> pieces;
};

int RunVolume(const VolumeOptions& options) {
    const double length = ToNumber(options.length);
    const double diameter = ToNumber(options.diameter);
    std::printf("%s\n", ToText(LogUnitVolume(length, diameter)).c_str());
    if (options.pieces) {
        const double pieces = ToNumber(*options.pieces);
        std::printf("%s\n", ToText(LogLineVolume(length, diameter, pieces)).c_str());
    }
    return 0;
}

}  // namespace

Runner DeclareVolume(CLI::App& app) {
    auto options = std::make_shared<VolumeOptions>();
    // Read as the list reads its cells, so "4米" is 4 and a word is 0.
    app.add_option("L", options->length, "check length in metres")->required();
    app.add_option("D", options->diameter, "check diameter in centimetres")->required();
    app.add_option("N", options->pieces, "number of pieces");
    return [options] { return RunVolume(*options); };
}

}  // namespace csb::cli
