#pragma once
// "Product Information": the lines "name: value" of the product information
// file as a table; Ctrl+C copies the whole text.
#include <QDialog>

class QGridLayout;

class TStpMidDialog : public QDialog {
public:
    TStpMidDialog(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QString text() const { return text_; }
    int rowCount() const { return rows_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addRow(const QString& name, const QString& value);

    QString text_;
    QGridLayout* table_ = nullptr;
    int rows_ = 0;
};
