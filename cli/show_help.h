#pragma once
// showHelp: writes --help for the person running the program, in their language and in the
// form their terminal reads (see help_audience.h): the platform's part of the command line.

#include "cli/byte_io.h"

namespace zendrel::cli {

// output is standard output. 0 when written, otherwise the errno of the failure.
int showHelp(ByteOutput& output);

}  // namespace zendrel::cli
