// A password manager's copy under clipboard monitoring, on a real X server:
// offered with its secret mark, it is left exactly as it is.
#include <gtest/gtest.h>

#include "DesktopSession.h"

#ifndef LINKRAKE_SECRET_COPY
#error "LINKRAKE_SECRET_COPY must name the secret clipboard owner"
#endif

TEST(SecretCopy, IsLeftAloneAndTheNextOrdinaryCopyIsRewritten)
{
    TProgramUnderTest program("[SYSTEM]\r\nCB=1\r\n", "http://kept/\r\n");
    ASSERT_TRUE(program.Start());
    const QByteArray secret = "https://user:token@host.example/path";
    {
        TBackgroundProgram owner(QStringLiteral(LINKRAKE_SECRET_COPY), {QString::fromLatin1(secret)});
        ASSERT_TRUE(WaitFor([] { return XClipboard::Targets().contains("x-kde-passwordManagerHint"); }));
        Pause(1000);
        EXPECT_EQ(XClipboard::Text(), secret);
        EXPECT_TRUE(owner.Running()) << "the clipboard was taken from the password manager";
        // Closed while the secret is still there: an emptied clipboard is a
        // change of its own.
        ASSERT_TRUE(program.Close());
    }
    EXPECT_EQ(program.File(QStringLiteral("List.txt")), QByteArray("http://kept/\r\n"));

    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(XClipboard::ReducedTo("http://ordinary.example/"));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.File(QStringLiteral("List.txt")), QByteArray());
}
