// The execution-log writer on its own: what a record file holds for the values handed over, and
// the diagnostic lines about values the record cannot carry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/log/execution_log_writer.h"
#include "core/platform/ports.h"
#include "core/records/record_files.h"
#include "core/screens/service_ports.h"
#include "support/fake_ports.h"

namespace tolmo::test {
namespace {

// The fakes are a base and not a member, so they are complete before the writer below is built
// from their ports and GUIDs.
struct WriterRig : FakePorts {
    // The record JSON of each file in "/logs", in name order.
    std::vector<nlohmann::json> records() const {
        std::vector<nlohmann::json> out;
        std::vector<std::string> keys = listRecordKeys(files, kLogsDir);
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys) {
            // EXPECT is used since ASSERT cannot return from a function with a result; a file that
            // does not decode fails the test and is skipped.
            auto record = readRecordFile<LogSave>(files, logRecordPath(key));
            EXPECT_TRUE(record.ok()) << key;
            if (record) out.push_back(nlohmann::json::parse(orEmpty(record->jsonHeader)));
        }
        return out;
    }
    FakeDiagnosticLog& diagnostics = log;
    ExecutionLogWriter writer{logWriterPorts(ports, guids)};
};

StepRecord choiceStep(std::vector<std::string> choices) {
    StepRecord r;
    r.run = {"log-1", 4, 5};
    r.kind = "multiple_choice";
    r.stepsId = "c1";
    r.name = "Valve";
    r.contentsJson = "[]";
    r.choices = std::move(choices);
    return r;
}

TEST(LogWriter, ChoiceIdsAreRecordedAsThirtyTwoBitNumbersAndOthersAreNamed) {
    struct Case {
        std::vector<std::string> ids;
        const char* recorded;
        std::vector<std::string> named;  // ids a diagnostic line names
    };
    // The third row drops two ids, one just above the 32-bit maximum and one empty, and both are
    // named, the empty one as a bare pair of quotes; " 9 " is not named because it reads as 9.
    const Case cases[] = {
        {{"40000", "12", "c-7"}, "[40000,12]", {"c-7"}},
        {{"2147483647", "-2147483648", "32768"}, "[2147483647,-2147483648,32768]", {}},
        {{"2147483648", "", " 9 "}, "[9]", {"2147483648", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        WriterRig rig;
        // Dropping ids does not make the write fail: the record is stored with the ids that
        // remain.
        ASSERT_TRUE(rig.writer.writeStep(choiceStep(c.ids)).ok());
        const auto records = rig.records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].at("logs_step").at("choices"), nlohmann::json::parse(c.recorded));
        for (const std::string& id : c.named)
            EXPECT_TRUE(rig.diagnostics.contains("Step - Choice: alternative id '" + id +
                                                 "' of step c1 is not a 32-bit integer and is left out of choices"))
                << rig.diagnostics.text();
        std::size_t lines = 0;
        // rfind with position 0 matches only at the start of a line. Comparing the count with the
        // named ids catches lines about accepted ids, as in the second row, where it must be 0.
        for (const std::string& line : rig.diagnostics.lines())
            lines += line.rfind("Step - Choice: alternative", 0) == 0;
        EXPECT_EQ(lines, c.named.size());
    }
}

}  // namespace
}  // namespace tolmo::test
