// The check sites: every check of the pending error code that can stop the
// program, each with a name and an address of its own. The run-time error
// line shows the address as SSSS:OOOO: the segment is the phase or command
// the program was in, the offset the step within it, so that an operator's
// "Runtime error 101 at 0004:001F" names its step without the source.
// swledit(1) lists every row of kCheckSites, word for word.
//
// An address is given once and for good: a new check takes the next offset
// of its segment (its name and row go after the segment's last), and the
// address of a check that goes is not given again.
#ifndef SWLEDIT_SERVICES_FAILURE_CHECK_SITES_H_
#define SWLEDIT_SERVICES_FAILURE_CHECK_SITES_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

// The name of one check site, in the order of kCheckSites' rows.
enum class CheckSite : uint8_t {
  // Start-up: the banner and the file-name prompt.
  kStartUpTitleLine,
  // The enumerators count up from 0, and AddressOf uses the value as an index into kCheckSites.
  // This one is 1, so its row is the second, 0001:0002. A name added in the middle shifts every
  // later value, so its row must go to the same place in the table or the build stops.
  kStartUpSecondBannerLine,
  kStartUpFirstEmptyLine,
  kStartUpSecondEmptyLine,
  kStartUpNamePrompt,
  kStartUpNameRead,
  // Start-up: a menu file that opened.
  kStartUpClaim,
  // Both start-up paths end the name's line, yet each has its own site, 0001:0008 here and
  // 0001:000C on the new-file path, so the address alone tells which path was taken.
  kStartUpFoundNameLineEnd,
  kStartUpFoundLine,
  kStartUpFoundRecordRead,
  // Reading record 0 moves the file position past it, so going back is a step that can fail by
  // itself.
  kStartUpFoundSeekBack,
  // Start-up: the new-file path.
  kStartUpNotFoundNameLineEnd,
  kStartUpNotFoundLine,
  kStartUpNewFileMade,
  kStartUpNewFileRecordWrite,
  // The name comes after the file is made (000E) and its default option written (000F). An error
  // at either of those addresses therefore means that the naming step had not been reached.
  kStartUpNewFileNamed,
  kStartUpNewFileOpen,
  kStartUpNewFileUnderName,
  kStartUpNewFileRecordRead,
  kStartUpNewFileSeekBack,
  // The display of the current option and the command list.
  kDisplayPosition,
  // The sites from here to kDisplayLineEnd stand for kinds of output, not for single fields. Their
  // rows say "a number" or "a text", so 0002:0003 tells that writing a number failed, but not
  // which number.
  kDisplayNumberLabel,
  kDisplayNumber,
  kDisplayTextLabel,
  kDisplayOpeningQuote,
  kDisplayText,
  kDisplayClosingQuote,
  kDisplayLineEnd,
  // Each line of the command list has a site to itself, 0002:0009 to 0002:000D, so here the
  // address does name the exact line.
  kDisplayInsertCommand,
  kDisplayDeleteCommand,
  kDisplayForwardCommand,
  kDisplayBackwardCommand,
  kDisplayQuitCommand,
  // Forward and backward.
  kForwardCount,
  kForwardPosition,
  kForwardRead,
  // Backward shares segment 0x0003 with forward, and its offsets go on from 0x0004. A new check
  // for either command thus goes after kBackwardRead, at 0003:0007.
  kBackwardPosition,
  kBackwardCount,
  kBackwardRead,
  // Insert.
  kInsertClose,
  kInsertReopen,
  kInsertUnderName,
  kInsertCount,
  kInsertSeekToEnd,
  // The options are counted twice during an insert, at 0004:0004 and again here for the new
  // option's number. Two sites keep the two counts apart in an error line.
  kInsertNumberCount,
  kInsertHeading,
  kInsertHeadingNumber,
  kInsertHeadingLineEnd,
  kInsertEmptyLineUnderHeading,
  kInsertTextPrompt,
  kInsertTextRead,
  kInsertTextLineEnd,
  // From here on each prompt and the read that answers it are separate sites, so a failed write to
  // the screen is not mistaken for failed input: 0004:000E is the prompt for X, 0004:000F the
  // reading of X.
  kInsertXPrompt,
  kInsertXRead,
  kInsertYPrompt,
  kInsertYRead,
  kInsertEmptyLineUnderY,
  kInsertActiveColorPrompt,
  kInsertActiveColorRead,
  kInsertInactiveColorPrompt,
  kInsertInactiveColorRead,
  kInsertEmptyLineUnderColors,
  kInsertCmdKeyPrompt,
  kInsertCmdKeyRead,
  kInsertMStringPrompt,
  kInsertMStringRead,
  kInsertEmptyLineUnderDisplay,
  kInsertQuestion,
  // This repeats the check of kInsertUnderName (0004:0003). All the operator's input lies between
  // the two, time enough for the name to come to lead to another file, so the check is made again
  // just ahead of the write.
  kInsertUnderNameBeforeWrite,
  kInsertWrite,
  // Writing the option and putting it on the disk are separate steps: a write can succeed and the
  // flush after it still fail. The line that reports the option as saved has the next address,
  // after both.
  kInsertFlush,
  kInsertSavedLine,
  kInsertReopenAfterWrite,
  kInsertRecordZeroRead,
  // Delete.
  kDeletePosition,
  // One site covers two steps, the reopening and the count, where insert has kInsertReopen and
  // kInsertCount. An error at 0005:0002 can come from either.
  kDeleteReopenAndCount,
  kDeleteUnderName,
  // The check here is on writing the message that the last option stays; it is not the refusal to
  // delete that option.
  kDeleteLastOptionLine,
  kDeleteWholeRecords,
  kDeleteNewFileMade,
  // The options on either side of the deleted one are copied in two runs, each with its own site.
  // Both come before kDeleteReplace, so an error in copying is met while the menu's name has not
  // yet been given to the new file.
  kDeleteCopyBefore,
  kDeleteCopyAfter,
  kDeleteClose,
  kDeleteReplace,
  kDeleteReopen,
  kDeleteRecordZeroRead,
  // Quit.
  kQuitClose,
  kQuitClosingText,
  // The closing line is written in pieces, each checked by itself: text, quote, name, quote, full
  // stop and line end are 0006:0002 to 0006:0007. The file is closed first, at 0006:0001.
  kQuitQuoteBeforeName,
  kQuitName,
  kQuitQuoteAfterName,
  kQuitFullStop,
  kQuitLineEnd,
  // The console's own check.
  kConsoleShowScreen,
  // Not a site: how many there are. Every site stands above it.
  kCount,
};

// What the run-time error line shows of a site.
struct CheckSiteAddress {
  // Sixteen bits fill exactly the four hexadecimal digits that SSSS has room for, and the offset
  // likewise fills OOOO: {0x0004, 0x001F} is shown as 0004:001F.
  uint16_t segment;
  uint16_t offset;
};

// One row of the table: the site, its address, and what the program was
// doing there, as swledit(1) puts it.
struct CheckSiteRow {
  // The row's index already gives the site. Naming it here as well lets the compile-time check
  // below catch a row that is missing, doubled or out of place.
  CheckSite site;
  CheckSiteAddress address;
  // Views a string literal, which lives as long as the program, so the text can be kept without a
  // copy.
  std::string_view step;
};

// The segments must ascend in the order in which their rows stand in the table. A new phase or
// command therefore takes a number above the last one and puts its rows at the end.
inline constexpr uint16_t kStartUpSegment = 0x0001;
inline constexpr uint16_t kDisplaySegment = 0x0002;
inline constexpr uint16_t kMoveSegment = 0x0003;
inline constexpr uint16_t kInsertSegment = 0x0004;
inline constexpr uint16_t kDeleteSegment = 0x0005;
inline constexpr uint16_t kQuitSegment = 0x0006;
// The screen is shown at key waits and pauses, whatever command is running, so an error there
// names the console and not the command.
inline constexpr uint16_t kConsoleSegment = 0x0007;

// Every site, in the order of CheckSite and of the addresses.
// clang-format off
inline constexpr CheckSiteRow kCheckSites[] = {
    {CheckSite::kStartUpTitleLine, {kStartUpSegment, 0x0001}, "start-up: writing the title line"},
    {CheckSite::kStartUpSecondBannerLine, {kStartUpSegment, 0x0002},
     "start-up: writing the banner's second line"},
    {CheckSite::kStartUpFirstEmptyLine, {kStartUpSegment, 0x0003},
     "start-up: writing the first empty line under the banner"},
    {CheckSite::kStartUpSecondEmptyLine, {kStartUpSegment, 0x0004},
     "start-up: writing the second empty line under the banner"},
    {CheckSite::kStartUpNamePrompt, {kStartUpSegment, 0x0005},
     "start-up: writing the file-name prompt"},
    {CheckSite::kStartUpNameRead, {kStartUpSegment, 0x0006}, "start-up: reading the file name"},
    {CheckSite::kStartUpClaim, {kStartUpSegment, 0x0007}, "start-up: claiming the menu file"},
    {CheckSite::kStartUpFoundNameLineEnd, {kStartUpSegment, 0x0008},
     "start-up: ending the name's line, the file found"},
    {CheckSite::kStartUpFoundLine, {kStartUpSegment, 0x0009},
     "start-up: writing that the file was found"},
    {CheckSite::kStartUpFoundRecordRead, {kStartUpSegment, 0x000A},
     "start-up: reading record 0"},
    {CheckSite::kStartUpFoundSeekBack, {kStartUpSegment, 0x000B},
     "start-up: going back to record 0"},
    {CheckSite::kStartUpNotFoundNameLineEnd, {kStartUpSegment, 0x000C},
     "start-up: ending the name's line, no file found"},
    {CheckSite::kStartUpNotFoundLine, {kStartUpSegment, 0x000D},
     "start-up: writing that a new file is made"},
    {CheckSite::kStartUpNewFileMade, {kStartUpSegment, 0x000E},
     "start-up: making the new file, without a name yet"},
    {CheckSite::kStartUpNewFileRecordWrite, {kStartUpSegment, 0x000F},
     "start-up: writing the default option into the new file"},
    {CheckSite::kStartUpNewFileNamed, {kStartUpSegment, 0x0010},
     "start-up: giving the new file its name"},
    {CheckSite::kStartUpNewFileOpen, {kStartUpSegment, 0x0011},
     "start-up: opening the new file"},
    {CheckSite::kStartUpNewFileUnderName, {kStartUpSegment, 0x0012},
     "start-up: checking that the name leads to the new file"},
    {CheckSite::kStartUpNewFileRecordRead, {kStartUpSegment, 0x0013},
     "start-up: reading record 0 of the new file"},
    {CheckSite::kStartUpNewFileSeekBack, {kStartUpSegment, 0x0014},
     "start-up: going back to record 0 of the new file"},

    {CheckSite::kDisplayPosition, {kDisplaySegment, 0x0001},
     "display: asking the current option's number"},
    {CheckSite::kDisplayNumberLabel, {kDisplaySegment, 0x0002},
     "display: writing the label of a number"},
    {CheckSite::kDisplayNumber, {kDisplaySegment, 0x0003}, "display: writing a number"},
    {CheckSite::kDisplayTextLabel, {kDisplaySegment, 0x0004},
     "display: writing the label of a text"},
    {CheckSite::kDisplayOpeningQuote, {kDisplaySegment, 0x0005},
     "display: writing the quote before a text"},
    {CheckSite::kDisplayText, {kDisplaySegment, 0x0006}, "display: writing a text"},
    {CheckSite::kDisplayClosingQuote, {kDisplaySegment, 0x0007},
     "display: writing the quote after a text"},
    {CheckSite::kDisplayLineEnd, {kDisplaySegment, 0x0008},
     "display: ending a line of the option"},
    {CheckSite::kDisplayInsertCommand, {kDisplaySegment, 0x0009},
     "display: writing the command list's (I)nsert line"},
    {CheckSite::kDisplayDeleteCommand, {kDisplaySegment, 0x000A},
     "display: writing the command list's (D)elete line"},
    {CheckSite::kDisplayForwardCommand, {kDisplaySegment, 0x000B},
     "display: writing the command list's (]) line"},
    {CheckSite::kDisplayBackwardCommand, {kDisplaySegment, 0x000C},
     "display: writing the command list's ([) line"},
    {CheckSite::kDisplayQuitCommand, {kDisplaySegment, 0x000D},
     "display: writing the command list's (Q)uit line"},

    {CheckSite::kForwardCount, {kMoveSegment, 0x0001}, "forward: counting the options"},
    {CheckSite::kForwardPosition, {kMoveSegment, 0x0002},
     "forward: asking the current option's number"},
    {CheckSite::kForwardRead, {kMoveSegment, 0x0003}, "forward: reading the next option"},
    {CheckSite::kBackwardPosition, {kMoveSegment, 0x0004},
     "backward: asking the current option's number"},
    {CheckSite::kBackwardCount, {kMoveSegment, 0x0005}, "backward: counting the options"},
    {CheckSite::kBackwardRead, {kMoveSegment, 0x0006}, "backward: reading the option before"},

    {CheckSite::kInsertClose, {kInsertSegment, 0x0001}, "insert: closing the menu file"},
    {CheckSite::kInsertReopen, {kInsertSegment, 0x0002}, "insert: opening the menu file again"},
    {CheckSite::kInsertUnderName, {kInsertSegment, 0x0003},
     "insert: checking that the name leads to the file shown"},
    {CheckSite::kInsertCount, {kInsertSegment, 0x0004}, "insert: counting the options"},
    {CheckSite::kInsertSeekToEnd, {kInsertSegment, 0x0005},
     "insert: going past the last whole option"},
    {CheckSite::kInsertNumberCount, {kInsertSegment, 0x0006},
     "insert: counting the options for the new one's number"},
    {CheckSite::kInsertHeading, {kInsertSegment, 0x0007}, "insert: writing the heading"},
    {CheckSite::kInsertHeadingNumber, {kInsertSegment, 0x0008},
     "insert: writing the new option's number"},
    {CheckSite::kInsertHeadingLineEnd, {kInsertSegment, 0x0009},
     "insert: ending the heading's line"},
    {CheckSite::kInsertEmptyLineUnderHeading, {kInsertSegment, 0x000A},
     "insert: writing the empty line under the heading"},
    {CheckSite::kInsertTextPrompt, {kInsertSegment, 0x000B},
     "insert: writing the prompt for the text"},
    {CheckSite::kInsertTextRead, {kInsertSegment, 0x000C}, "insert: reading the text"},
    {CheckSite::kInsertTextLineEnd, {kInsertSegment, 0x000D},
     "insert: ending the text's line"},
    {CheckSite::kInsertXPrompt, {kInsertSegment, 0x000E}, "insert: writing the prompt for X"},
    {CheckSite::kInsertXRead, {kInsertSegment, 0x000F}, "insert: reading X"},
    {CheckSite::kInsertYPrompt, {kInsertSegment, 0x0010}, "insert: writing the prompt for Y"},
    {CheckSite::kInsertYRead, {kInsertSegment, 0x0011}, "insert: reading Y"},
    {CheckSite::kInsertEmptyLineUnderY, {kInsertSegment, 0x0012},
     "insert: writing the empty line under Y"},
    {CheckSite::kInsertActiveColorPrompt, {kInsertSegment, 0x0013},
     "insert: writing the prompt for the active colour"},
    {CheckSite::kInsertActiveColorRead, {kInsertSegment, 0x0014},
     "insert: reading the active colour"},
    {CheckSite::kInsertInactiveColorPrompt, {kInsertSegment, 0x0015},
     "insert: writing the prompt for the inactive colour"},
    {CheckSite::kInsertInactiveColorRead, {kInsertSegment, 0x0016},
     "insert: reading the inactive colour"},
    {CheckSite::kInsertEmptyLineUnderColors, {kInsertSegment, 0x0017},
     "insert: writing the empty line under the colours"},
    {CheckSite::kInsertCmdKeyPrompt, {kInsertSegment, 0x0018},
     "insert: writing the prompt for the CMDKEY"},
    {CheckSite::kInsertCmdKeyRead, {kInsertSegment, 0x0019}, "insert: reading the CMDKEY"},
    {CheckSite::kInsertMStringPrompt, {kInsertSegment, 0x001A},
     "insert: writing the prompt for the MString"},
    {CheckSite::kInsertMStringRead, {kInsertSegment, 0x001B}, "insert: reading the MString"},
    {CheckSite::kInsertEmptyLineUnderDisplay, {kInsertSegment, 0x001C},
     "insert: writing the empty line under the option shown"},
    {CheckSite::kInsertQuestion, {kInsertSegment, 0x001D},
     "insert: writing the question whether it is correct"},
    {CheckSite::kInsertUnderNameBeforeWrite, {kInsertSegment, 0x001E},
     "insert: checking again that the name leads to the file shown"},
    {CheckSite::kInsertWrite, {kInsertSegment, 0x001F}, "insert: writing the new option"},
    {CheckSite::kInsertFlush, {kInsertSegment, 0x0020},
     "insert: putting the new option on the disk"},
    {CheckSite::kInsertSavedLine, {kInsertSegment, 0x0021},
     "insert: writing that the new option is saved"},
    {CheckSite::kInsertReopenAfterWrite, {kInsertSegment, 0x0022},
     "insert: opening the menu file again after the write"},
    {CheckSite::kInsertRecordZeroRead, {kInsertSegment, 0x0023},
     "insert: reading record 0 again"},

    {CheckSite::kDeletePosition, {kDeleteSegment, 0x0001},
     "delete: asking the current option's number"},
    {CheckSite::kDeleteReopenAndCount, {kDeleteSegment, 0x0002},
     "delete: opening the menu file again and counting the options"},
    {CheckSite::kDeleteUnderName, {kDeleteSegment, 0x0003},
     "delete: checking that the name leads to the file shown"},
    {CheckSite::kDeleteLastOptionLine, {kDeleteSegment, 0x0004},
     "delete: writing that the last option stays"},
    {CheckSite::kDeleteWholeRecords, {kDeleteSegment, 0x0005},
     "delete: looking for a fragment after the last whole option"},
    {CheckSite::kDeleteNewFileMade, {kDeleteSegment, 0x0006},
     "delete: making the new file beside the menu file"},
    {CheckSite::kDeleteCopyBefore, {kDeleteSegment, 0x0007},
     "delete: copying the options before the deleted one"},
    {CheckSite::kDeleteCopyAfter, {kDeleteSegment, 0x0008},
     "delete: copying the options after the deleted one"},
    {CheckSite::kDeleteClose, {kDeleteSegment, 0x0009}, "delete: closing the menu file"},
    {CheckSite::kDeleteReplace, {kDeleteSegment, 0x000A},
     "delete: putting the new file under the menu's name"},
    {CheckSite::kDeleteReopen, {kDeleteSegment, 0x000B},
     "delete: opening the menu file again after the change"},
    {CheckSite::kDeleteRecordZeroRead, {kDeleteSegment, 0x000C},
     "delete: reading record 0 again"},

    {CheckSite::kQuitClose, {kQuitSegment, 0x0001}, "quit: closing the menu file"},
    {CheckSite::kQuitClosingText, {kQuitSegment, 0x0002}, "quit: writing the closing line"},
    {CheckSite::kQuitQuoteBeforeName, {kQuitSegment, 0x0003},
     "quit: writing the quote before the file name"},
    {CheckSite::kQuitName, {kQuitSegment, 0x0004}, "quit: writing the file name"},
    {CheckSite::kQuitQuoteAfterName, {kQuitSegment, 0x0005},
     "quit: writing the quote after the file name"},
    {CheckSite::kQuitFullStop, {kQuitSegment, 0x0006}, "quit: writing the full stop"},
    {CheckSite::kQuitLineEnd, {kQuitSegment, 0x0007}, "quit: ending the closing line"},

    {CheckSite::kConsoleShowScreen, {kConsoleSegment, 0x0001},
     "terminal: showing the screen, at a key wait or a pause"},
};
// clang-format on

// Row i names site i, each address is greater than the one before it, and
// there are as many rows as sites: so no two sites share an address, and
// every site has exactly one row.
static_assert(
    [] {
      // Runs in the compiler, so a misplaced row stops the build and costs nothing at run time.
      for (size_t i = 0; i < std::size(kCheckSites); ++i) {
        const CheckSiteRow& row = kCheckSites[i];
        // This is what allows AddressOf to index without a search. For example, kInsertWrite has
        // the value 69, and kCheckSites[69] must be its row.
        if (row.site != static_cast<CheckSite>(i)) return false;
        // The first row has none before it; without this, i - 1 would wrap round to a huge index.
        if (i == 0) continue;
        const CheckSiteAddress before = kCheckSites[i - 1].address;
        if (before.segment > row.address.segment) return false;
        // Offsets are compared only within one segment, since they start again in the next:
        // 0001:0014 is followed by 0002:0001. Equal offsets are refused, but gaps pass, so the
        // address of a site that has gone can stay unused. Renumbering that keeps the order passes
        // too, so this check does not guard the rule that addresses are permanent.
        if (before.segment == row.address.segment && before.offset >= row.address.offset) {
          return false;
        }
      }
      return true;
    }(),
    "kCheckSites: row i names site i, the addresses ascending");
// The loop above sees only the rows that exist, so rows missing at the end would pass it.
// Comparing the row count with kCount, now 94, catches them.
static_assert(std::size(kCheckSites) == static_cast<size_t>(CheckSite::kCount),
              "kCheckSites: a row for every site");

// The address the run-time error line shows for `site`.
constexpr CheckSiteAddress AddressOf(CheckSite site) {
  // Needs a real site: kCount is one past the last row and would read beyond the table. As an
  // example, kDisplayPosition has the value 20, and row 20 gives 0002:0001.
  return kCheckSites[static_cast<size_t>(site)].address;
}

#endif  // SWLEDIT_SERVICES_FAILURE_CHECK_SITES_H_
