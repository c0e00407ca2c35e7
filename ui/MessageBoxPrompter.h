#pragma once

#include "Prompter.h"

class QWidget;

namespace vortana::ui {

// Shows the program's message boxes with QMessageBox: 16, 48 and 64 are an OK
// box with the error, warning and information icon, 32 the question icon;
// 3 (Yes, No, Cancel) and 4 (Yes, No) add to the icon value.
class MessageBoxPrompter final : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    Answer prompt(const QString &text, const QString &title, int style) override;

private:
    QWidget *m_parent;
};

} // namespace vortana::ui
