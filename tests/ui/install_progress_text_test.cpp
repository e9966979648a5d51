/*
 * Checks the install progress text at its edges: exactly zero gives the connecting text, the
 * positive values tested a whole percent.
 */
#include "l10n/l10n.h"
#include "ui/components/install_progress_text.h"

#include <gtest/gtest.h>

using namespace talvik;

TEST(InstallProgressText, ConnectingUntilProgressThenWholePercent)
{
    detail::setCurrentLanguage(AppLanguage::English);
    EXPECT_EQ(installProgressStatus(0), "Connecting...");
    EXPECT_EQ(installProgressStatus(0.004), "0%");
    EXPECT_EQ(installProgressStatus(0.42), "42%");
    // 42.51 percent rounds to the nearest whole, 43, just as 0.4 percent gives 0%.
    EXPECT_EQ(installProgressStatus(0.4251), "43%");
    EXPECT_EQ(installProgressStatus(0.995), "100%");
    EXPECT_EQ(installProgressStatus(1), "100%");
    detail::setCurrentLanguage(AppLanguage::Russian);
    EXPECT_EQ(installProgressStatus(0), QStringLiteral("Подключение..."));
    EXPECT_EQ(installProgressStatus(0.42), "42%");
}
