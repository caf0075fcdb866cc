// The clipboard-change reaction and its two switches.
#include <gtest/gtest.h>

#include "WorkspaceFixture.h"
#include "workspace/monitor/ClipboardMonitor.h"

namespace {

struct ClipboardMonitorTest : TWorkspaceFixture, ::testing::Test {
    ClipboardMonitorTest()
    {
        W.Monitoring.Switch(true);
        W.Monitoring.SetPaused(false);
        Services.Monitoring = &W.Monitoring;
        List.Append("http://users/list");
    }

    bool StampedStatus() const
    {
        return W.StatusLine().startsWith(Utf8("CB自動更新＞クリップボード更新。("))
               && W.StatusLine().endsWith(QLatin1Char(')'))
               && W.StatusLine().size() > Utf8("CB自動更新＞クリップボード更新。()").size();
    }
};

TEST_F(ClipboardMonitorTest, ReducesTheClipboardToItsUrlsWithoutHearingItsOwnWrite)
{
    Services.Clipboard = Sjis("ここを見て→http://example.com/a.zip です\r\n二行目 www.example.jp/b");
    ClipboardMonitor::RewriteClipboard(W);

    EXPECT_EQ(Services.Clipboard, "http://example.com/a.zip\r\nhttp://www.example.jp/b");
    ASSERT_EQ(Services.IgnoredWrites, std::vector<bool>{true});
    EXPECT_FALSE(W.Monitoring.WritingOwnCopy());
    EXPECT_TRUE(List.Empty());  // the list is the reaction's scratch space
    EXPECT_TRUE(StampedStatus()) << W.StatusLine().toStdString();
}

TEST_F(ClipboardMonitorTest, TextWithoutUrlsStaysAndStillGetsTheStampedStatus)
{
    Services.Clipboard = Sjis("URLのない文章");
    ClipboardMonitor::RewriteClipboard(W);

    EXPECT_EQ(Services.Clipboard, Sjis("URLのない文章"));
    EXPECT_TRUE(Services.IgnoredWrites.empty());
    EXPECT_TRUE(List.Empty());
    EXPECT_TRUE(StampedStatus());
}

TEST_F(ClipboardMonitorTest, ClipboardWithoutTextOrUnreadableLeavesTheErrorAndEmptiesTheList)
{
    Services.HasText = false;
    ClipboardMonitor::RewriteClipboard(W);
    EXPECT_EQ(W.StatusLine(), Utf8("エラー＞CBの内容がﾃｷｽﾄではありません。"));
    EXPECT_TRUE(List.Empty());
    EXPECT_FALSE(W.Monitoring.WritingOwnCopy());

    Services.HasText = true;
    Services.ReadFails = true;
    ClipboardMonitor::RewriteClipboard(W);
    EXPECT_EQ(W.StatusLine(), Utf8("エラー＞CBの内容が読み込めませんでした。"));
    EXPECT_FALSE(W.Monitoring.WritingOwnCopy());
}

// An owner that does not tell its forms is asked nothing more: one look,
// no read, and the user's list and the clipboard stay.
TEST_F(ClipboardMonitorTest, AnOwnerThatNeverAnswersIsAskedOnceAndChangesNothing)
{
    Services.Silent = true;
    Services.Clipboard = "see http://x/";
    ClipboardMonitor::RewriteClipboard(W);
    EXPECT_EQ(Services.Looks, 1);
    EXPECT_EQ(Services.TextReads, 0);
    EXPECT_EQ(Texts(List), Strings{"http://users/list"});
    EXPECT_EQ(Services.Clipboard, "see http://x/");
    EXPECT_EQ(W.StatusLine(), Utf8("エラー＞CBの内容が読み込めませんでした。"));
    EXPECT_FALSE(W.Monitoring.WritingOwnCopy());
}

TEST_F(ClipboardMonitorTest, PausedOrIgnoringDoesNothingAtAll)
{
    Services.Clipboard = "see http://x/";
    W.SetStatus("before");

    W.Monitoring.SetPaused(true);
    ClipboardMonitor::RewriteClipboard(W);
    W.Monitoring.SetPaused(false);
    W.Monitoring.Switch(false);  // CB off
    ClipboardMonitor::RewriteClipboard(W);

    EXPECT_EQ(Services.Clipboard, "see http://x/");
    EXPECT_EQ(List.Count(), 1u);
    EXPECT_EQ(W.StatusLine(), "before");

    W.Monitoring.Switch(true);
    ClipboardMonitor::RewriteClipboard(W);
    EXPECT_EQ(Services.Clipboard, "http://x/");
}

TEST_F(ClipboardMonitorTest, ASecretCopyIsNeitherReadNorRecordedButPasteStillReadsIt)
{
    Services.Clipboard = "https://user:token@host/x";
    Services.Secret = true;
    W.SetStatus("before");
    ClipboardMonitor::RewriteClipboard(W);

    EXPECT_EQ(Services.TextReads, 0);
    EXPECT_EQ(Services.Clipboard, "https://user:token@host/x");
    EXPECT_EQ(List.Count(), 1u);
    EXPECT_FALSE(W.History.CanUndo());
    EXPECT_EQ(W.StatusLine(), "before");
    EXPECT_FALSE(W.Monitoring.WritingOwnCopy());

    W.PasteClipboard();  // the user's own act
    EXPECT_EQ(List.Count(), 2u);

    Services.Secret = false;
    Services.Clipboard = "see http://next/";
    ClipboardMonitor::RewriteClipboard(W);
    EXPECT_EQ(Services.Clipboard, "http://next/");
}

TEST_F(ClipboardMonitorTest, AFailedWriteDoesNotLeaveMonitoringSwitchedOff)
{
    Services.Clipboard = "see http://x/";
    Services.WriteFails = true;
    EXPECT_THROW(ClipboardMonitor::RewriteClipboard(W), std::runtime_error);
    EXPECT_FALSE(W.Monitoring.WritingOwnCopy());
}

}  // namespace
