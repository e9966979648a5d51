#pragma once

#include <QObject>

namespace talvik {

// One integer that screens read, watch and set: the main window's navigation
// tab, the selected settings page. Setting the value it already has publishes
// nothing.
class IntHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit IntHolder(int initial, QObject *parent = nullptr)
        : QObject(parent)
        , m_value(initial)
    {
    }

    int value() const { return m_value; }
    void setValue(int value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit valueChanged();
    }

signals:
    void valueChanged();

private:
    int m_value;
};

} // namespace talvik
