#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QQuickPaintedItem>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// Flag pictures by address, each downloaded once per process and kept: a
// panel shows a few dozen small flags, and every row of a country shares one.
class FlagPictureCache : public QObject {
    Q_OBJECT
public:
    static FlagPictureCache &instance();

    // The picture when it has arrived; otherwise starts fetching it (once)
    // and gives a null image.
    QImage picture(const QUrl &url);

signals:
    // A fetch ended, with a picture or without.
    void finished(const QUrl &url);

private:
    using QObject::QObject;
    QCoro::Task<> fetch(QUrl url);

    QNetworkAccessManager m_network;
    QHash<QUrl, QImage> m_pictures;
    QSet<QUrl> m_pending;
    // Addresses that gave no picture are not asked again.
    QSet<QUrl> m_failed;
};

// A flag picture cropped to this item's size (keeping its proportions, the
// middle shown) with rounded corners. Painted by the item itself, so the
// corners are round with every scene graph backend, software included.
class FlagPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // The picture has arrived and is shown.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit FlagPicture(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool ready() const { return !m_picture.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void radiusChanged();
    void readyChanged();

private:
    void takePicture();

    QUrl m_source;
    qreal m_radius = 0;
    QImage m_picture;
};

} // namespace talvik
