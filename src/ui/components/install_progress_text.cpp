/*
 * Turns a progress fraction into the card's text: 0.456 gives "46%".
 */
#include "ui/components/install_progress_text.h"

#include "l10n/l10n.h"

#include <cmath>

namespace talvik {

QString installProgressStatus(double progress)
{
    // Negated so that NaN also lands here.
    if (!(progress > 0))
        return l10n().text("update_progress_connecting");
    return QString::number(std::lround(progress * 100)) + QLatin1Char('%');
}

} // namespace talvik
