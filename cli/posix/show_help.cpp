// The locale variables name the language and the encoding.

#include <cstdlib>

#include "cli/help_audience.h"
#include "cli/show_help.h"

namespace zendrel::cli {

int showHelp(ByteOutput& output) {
  const HelpAudience audience =
      audienceFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  return output.write(helpBytes(audience, kThisPlatform));
}

}  // namespace zendrel::cli
