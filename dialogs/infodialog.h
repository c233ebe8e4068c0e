// The info dialog: the product, the vendor's links and the power-option hints.
#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui {
class DialogInfo;
}

class InfoDialog : public QDialog {
    Q_OBJECT

public:
    // `unoffered`: why each task this machine lacks is missing from the task list.
    InfoDialog(QWidget* parent, Qt::WindowFlags flags, const QStringList& unoffered = {});
    ~InfoDialog() override;

    Ui::DialogInfo* form() const { return ui; }

    // The page in the language installed now.
    static QString pageText(const QStringList& unoffered = {});

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::DialogInfo* ui = nullptr;
    QStringList unoffered;
};
