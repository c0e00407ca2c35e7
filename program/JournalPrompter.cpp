/*
 * Logs each message as one line, then shows it or, once ending, answers it without a box.
 */
#include "JournalPrompter.h"

namespace vortana::program {

void PrintTo(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

Answer JournalPrompter::prompt(const QString &text, const QString &title, int style)
{
    QString line = text;
    // The pair goes first, so it leaves one space and no stray carriage return.
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    PrintTo(stderr, QStringLiteral("vortana: %1: %2\n").arg(title, line));
    if (!m_ending)
        return m_shown.prompt(text, title, style);
    // The low three bits choose the buttons: 36 & 7 is 4, which answers No.
    switch (style & 7) {
    case MessageStyle::YesNoCancel:
        return Answer::Cancel;
    case 4: // Yes, No
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

} // namespace vortana::program
