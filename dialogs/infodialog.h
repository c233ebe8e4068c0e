// The info dialog: the product, the vendor's links and the power-option hints.
#pragma once

#include <QDialog>

namespace Ui {
class DialogInfo;
}

class InfoDialog : public QDialog {
    Q_OBJECT

public:
    InfoDialog(QWidget* parent, Qt::WindowFlags flags);
    ~InfoDialog() override;

    Ui::DialogInfo* form() const { return ui; }

    // The page in the language installed now.
    static QString pageText();

private:
    Ui::DialogInfo* ui = nullptr;
};
