// The driver choice: every outcome of SelectDisplayDriver, the dialog's
// sorted list with its item data, and what start-up does with each outcome.
#include "host/display_driver.h"
#include "host/host_state.h"
#include "host_test_support.h"
#include "platform/direct_draw_objects.h"
#include "platform/list_box.h"

namespace {

class DriverChoice : public HostTest {
 protected:
  // SelectDisplayDriver with standard error captured into err_.
  int Select() {
    ::testing::internal::CaptureStderr();
    int result = SelectDisplayDriver(TestInstance());
    err_ = ::testing::internal::GetCapturedStderr();
    return result;
  }
  std::string err_;
};

struct OutcomeCase {
  const char* name;
  std::vector<std::string> drivers;
  int failEnumeration;
  int failDialog;
  std::vector<ScriptDialogStep> steps;
  int result;
  int dialogShown;
  int selectedDisplay;  // -1: g_selectedDriverGuid is null and stays so; else that display's GUID
  int cancelled;
  const char* message;
};

const std::vector<std::string> kThree = {"Primary Display", "Beamer", "Zweiter Monitor"};

// Rows sort as Beamer (display 1), Primary Display (0), Zweiter Monitor (2).
const OutcomeCase kOutcomes[] = {
    {"enumeration fails", kThree, 1, 0, {}, 0, 0, -1, 0,
     "lightsource: the display drivers: cannot be listed\n"},
    {"no driver", {}, 0, 0, {}, 0, 0, -1, 0, "lightsource: the display drivers: none found\n"},
    {"one driver, the primary", {"Primary Display"}, 0, 0, {}, 1, 0, 0, 0, ""},
    {"Ok takes the first row", kThree, 0, 0, {{kDialogOk}}, 1, 1, 1, 0, ""},
    {"Enter takes the first row", kThree, 0, 0, {{kDialogEnter}}, 1, 1, 1, 0, ""},
    {"a clicked row then Ok", kThree, 0, 0, {{kDialogClick, 2}, {kDialogOk}}, 1, 1, 2, 0, ""},
    {"the primary's row then Enter", kThree, 0, 0, {{kDialogClick, 1}, {kDialogEnter}}, 1, 1, 0, 0, ""},
    {"a double click only selects", kThree, 0, 0, {{kDialogDoubleClick, 2}, {kDialogClick, 1}, {kDialogOk}},
     1, 1, 0, 0, ""},
    {"a double click leaves the dialog open", kThree, 0, 0, {{kDialogDoubleClick, 0}, {kDialogCloseBox}},
     0, 1, 2, 1, ""},
    // Cancelling is the user's choice: no line, and the head entry's GUID
    // (the last reported driver) stays behind.
    {"Abbruch", kThree, 0, 0, {{kDialogClick, 1}, {kDialogCancel}}, 0, 1, 2, 1, ""},
    {"Escape", kThree, 0, 0, {{kDialogEscape}}, 0, 1, 2, 1, ""},
    {"close box", kThree, 0, 0, {{kDialogCloseBox}}, 0, 1, 2, 1, ""},
    {"dialog cannot be shown", kThree, 0, 1, {}, 0, 0, 2, 0,
     "lightsource: the driver dialog: cannot be shown\n"},
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class DriverOutcome : public DriverChoice, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(DriverOutcome, SettlesTheChoice) {
  const OutcomeCase& c = GetParam();
  ScriptSetDrivers(c.drivers);
  ScriptFailDriverEnumeration(c.failEnumeration);
  ScriptFailDialog(c.failDialog);
  ScriptSetDialogSteps(c.steps);
  EXPECT_EQ(Select(), c.result);
  EXPECT_EQ(err_, c.message);
  EXPECT_EQ(ScriptDialogCount(), c.dialogShown);
  EXPECT_EQ(g_driverChoiceCancelled, c.cancelled);
  const GUID* expected = c.selectedDisplay < 0 ? nullptr : DisplayGuid(c.selectedDisplay);
  EXPECT_EQ(g_selectedDriverGuid, expected);
  // The list is gone whatever the outcome.
  EXPECT_EQ(g_driverList, nullptr);
  EXPECT_EQ(g_driverCount, 0u);
  std::vector<ScriptCall> calls = ScriptCalls();
  if (c.dialogShown) {
    // No owner window: the main window does not exist yet.
    size_t at = CallsNamed(calls, "DialogBoxParamA").at(0);
    EXPECT_EQ(calls[at].args[0], 103);
    EXPECT_EQ(calls[at].args[1], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Host, DriverOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// The rows are the descriptions sorted without regard to case, each with
// the entry it came from; the first row is selected.
TEST_F(DriverChoice, RowsAreSortedWithTheirEntries) {
  ScriptSetDrivers({"zeta", "Alpha", "beta", "Gamma"});
  ScriptSetDialogSteps({{kDialogOk}});
  ASSERT_EQ(Select(), 1);
  std::vector<std::pair<std::string, intptr_t>> rows = ScriptDialogRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].first, "Alpha");
  EXPECT_EQ(rows[1].first, "beta");
  EXPECT_EQ(rows[2].first, "Gamma");
  EXPECT_EQ(rows[3].first, "zeta");
  for (const auto& row : rows) EXPECT_NE(row.second, 0) << row.first;
  // Ok on the first row chose "Alpha", the second display reported.
  EXPECT_EQ(g_selectedDriverGuid, DisplayGuid(1));
  // Every row got its item data at the index LB_ADDSTRING returned.
  std::vector<ScriptCall> calls = ScriptCalls();
  std::vector<size_t> adds = CallsNamed(calls, "SendDlgItemMessageA", 2, LB_ADDSTRING);
  std::vector<size_t> sets = CallsNamed(calls, "SendDlgItemMessageA", 2, LB_SETITEMDATA);
  ASSERT_EQ(adds.size(), 4u);
  ASSERT_EQ(sets.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[sets[i]].args[1], 102);
    EXPECT_EQ(calls[sets[i]].args[3], calls[adds[i]].args[4]);
  }
  EXPECT_EQ(CallsNamed(calls, "SendDlgItemMessageA", 2, LB_SETCURSEL).size(), 1u);
}

// Two drivers with one description get a row each; Ok takes the entry
// attached to the selected row, whichever of the two that is.
TEST_F(DriverChoice, EqualDescriptionsKeepTheirOwnEntries) {
  for (int row = 0; row < 3; ++row) {
    ScriptReset();
    ScriptSetDrivers({"Monitor", "Monitor", "Anderer"});
    ScriptSetDialogSteps({{kDialogClick, row}, {kDialogOk}});
    ASSERT_EQ(Select(), 1);
    std::vector<std::pair<std::string, intptr_t>> rows = ScriptDialogRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first, "Anderer");
    EXPECT_EQ(rows[1].first, "Monitor");
    EXPECT_EQ(rows[2].first, "Monitor");
    EXPECT_NE(rows[1].second, rows[2].second);
    // The list is walked from the newest entry: "Anderer" (display 2), then
    // display 1's "Monitor", which is added first and so sorts first of the
    // two, then display 0's.
    const GUID* expected[] = {DisplayGuid(2), DisplayGuid(1), DisplayGuid(0)};
    EXPECT_EQ(g_selectedDriverGuid, expected[row]) << "row " << row;
  }
}

// The list box the dialog fills, as the host drives it.
TEST(ListBoxRows, SortedInsertAndSelection) {
  ListBox list;
  EXPECT_EQ(ListBoxMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(ListBoxMessage(list, LB_ADDSTRING, 0, LPARAM("b")), 0);
  EXPECT_EQ(ListBoxMessage(list, LB_ADDSTRING, 0, LPARAM("A")), 0);
  EXPECT_EQ(ListBoxMessage(list, LB_ADDSTRING, 0, LPARAM("a")), 1);  // after its equal
  EXPECT_EQ(ListBoxMessage(list, LB_ADDSTRING, 0, LPARAM("C")), 3);
  EXPECT_EQ(ListBoxMessage(list, LB_SETITEMDATA, 3, 42), 0);
  EXPECT_EQ(ListBoxMessage(list, LB_GETITEMDATA, 3, 0), 42);
  EXPECT_EQ(ListBoxMessage(list, LB_SETITEMDATA, 4, 1), LB_ERR);
  EXPECT_EQ(ListBoxMessage(list, LB_GETITEMDATA, 4, 0), LB_ERR);
  EXPECT_EQ(ListBoxMessage(list, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(ListBoxMessage(list, LB_GETCURSEL, 0, 0), 2);
  // A row added above the selection moves it along with its row.
  EXPECT_EQ(ListBoxMessage(list, LB_ADDSTRING, 0, LPARAM("0")), 0);
  EXPECT_EQ(ListBoxMessage(list, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(list.rows[3].text, "b");
  EXPECT_EQ(ListBoxMessage(list, LB_SETCURSEL, 9, 0), LB_ERR);
  EXPECT_EQ(ListBoxMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

// What start-up makes of each outcome: a failure is one line and exit 1
// before the logo is even read; the user's cancel is exit 0 and silent.
TEST_F(DriverChoice, StartUpEndsAtTheChoice) {
  struct Case {
    std::vector<std::string> drivers;
    int failEnumeration;
    std::vector<ScriptDialogStep> steps;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{"Primary Display"}, 1, {}, 1, "lightsource: the display drivers: cannot be listed\n"},
      {{}, 0, {}, 1, "lightsource: the display drivers: none found\n"},
      {kThree, 0, {{kDialogCancel}}, 0, ""},
      {kThree, 0, {{kDialogEscape}}, 0, ""},
      {kThree, 0, {{kDialogCloseBox}}, 0, ""},
  };
  for (const Case& c : cases) {
    ScriptReset();
    ScriptSetDrivers(c.drivers);
    ScriptFailDriverEnumeration(c.failEnumeration);
    ScriptSetDialogSteps(c.steps);
    WriteLogo(folder_ + "/lgo320.bmp");
    std::string err;
    int code = RunWinMain("", &err);
    EXPECT_EQ(err, c.message);
    EXPECT_EQ(code, c.code);
    EXPECT_TRUE(CallsNamed(ScriptCalls(), "RegisterClassA").empty());
  }
}

}  // namespace
