#pragma once
// Every record read from the platform's JSON or written to the execution log, with their typed
// reading and writing: readRecord<records::GetSteps>(text), writeJson(logStep).
#include "core/records/log_records.h"
#include "core/records/process_records.h"
#include "core/records/record_json.h"
#include "core/records/steps_records.h"
