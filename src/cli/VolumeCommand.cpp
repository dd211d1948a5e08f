// caisuanbao-cli volume L D [N]: the unit volume of one log, and the line
// volume of N pieces, each as the log list writes it.

#include <cstdio>

#include "base/Numbers.h"
#include "cli/Commands.h"
#include "logpage/LogVolume.h"

namespace csb::cli {

int RunVolume(const Args& args) {
    if (args.size() < 2 || args.size() > 3) return UsageError("volume");
    const double length = ToNumber(args[0]);
    const double diameter = ToNumber(args[1]);
    std::printf("%s\n", ToText(LogUnitVolume(length, diameter)).c_str());
    if (args.size() == 3) {
        const double pieces = ToNumber(args[2]);
        std::printf("%s\n", ToText(LogLineVolume(length, diameter, pieces)).c_str());
    }
    return 0;
}

}  // namespace csb::cli
