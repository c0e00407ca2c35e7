/*
 * Turns a numeric message style into a modal QMessageBox and its pressed button into an Answer.
 */
#include "MessageBoxPrompter.h"

#include <QMessageBox>

namespace vortana::ui {

Answer MessageBoxPrompter::prompt(const QString &text, const QString &title, int style)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(title);
    // The program's messages name files and devices: shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Bits 4 to 6 select the icon and the low four bits the buttons, independently. Style 36 gives
    // 36 & 0x70 = 32, the question icon, and 36 & 0x0F = 4, Yes and No.
    switch (style & 0x70) {
    case MessageStyle::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageStyle::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageStyle::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageStyle::Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    switch (style & 0x0F) {
    case MessageStyle::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MessageStyle::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    // Any other button value leaves a lone OK, whose result reaches the default case below as
    // Answer::Ok.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // A question whose Yes destroys something is not answered by Enter alone.
    if (style & MessageStyle::DefaultNo)
        box.setDefaultButton(QMessageBox::No);
    // Blocks in a nested event loop until the box closes; closing a box that has Cancel without
    // pressing a button counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

} // namespace vortana::ui
