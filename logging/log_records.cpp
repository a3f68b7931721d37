// The log buffer; see log_records.h.
#include "logging/log_records.h"

LogRecord gLogRecords[LOG_CAPACITY];
int gLogCount = 0;
int gLogIsMdl = 0;
