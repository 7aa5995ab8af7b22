#pragma once
// A label tied to a button: releasing the mouse on the label clicks the
// button, as a check box's own text would.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

class TKycLabel : public QLabel {
    Q_OBJECT
public:
    TKycLabel(QAbstractButton* buddy, QWidget* parent = nullptr, const QString& name = QString(),
              Qt::WindowFlags flags = Qt::WindowFlags());
    TKycLabel(QAbstractButton* buddy, const QString& text, QWidget* parent = nullptr, const QString& name = QString(),
              Qt::WindowFlags flags = Qt::WindowFlags());

    QAbstractButton* buddyButton() const { return buddy_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QAbstractButton> buddy_;
};
