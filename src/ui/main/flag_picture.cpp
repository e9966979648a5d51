/*
 * Downloads flag pictures into a process-wide cache and paints them as cropped, rounded items. An
 * item asks the cache in takePicture(); a miss starts fetch() and returns a null image, and the
 * finished() signal later makes the items with that address ask again. An address moves from
 * m_pending to either m_pictures or m_failed, which is what limits it to one download.
 */
#include "flag_picture.h"

#include "api/tls_trust.h"

#include <QCoroFuture>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

namespace talvik {

FlagPictureCache &FlagPictureCache::instance()
{
    // Lives as long as the process: rows come and go, their pictures stay.
    static auto *cache = new FlagPictureCache;
    return *cache;
}

QImage FlagPictureCache::picture(const QUrl &url)
{
    const auto found = m_pictures.constFind(url);
    if (found != m_pictures.constEnd())
        return *found;
    if (url.isValid() && !m_pending.contains(url) && !m_failed.contains(url))
        QCoro::connect(fetch(url), this, [] {});
    return {};
}

QCoro::Task<> FlagPictureCache::fetch(QUrl url)
{
    // Marked before the wait below, so further requests for the address during that wait do not
    // start a second download.
    m_pending.insert(url);
    // Not before TLS has started: an https address would not trust the
    // extra CA. (The cache lives as long as the process: it outlives the wait.)
    co_await tlsReady();
    QNetworkReply *reply = m_network.get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        // The sets are brought up to date before finished() is emitted, because its listeners call
        // picture() straight away and must find the outcome there.
        m_pending.remove(url);
        QImage image;
        if (reply->error() == QNetworkReply::NoError)
            image.loadFromData(reply->readAll());
        // A network error and data that does not decode both end here, as each leaves the image
        // null.
        if (image.isNull())
            m_failed.insert(url);
        else
            m_pictures.insert(url, image);
        emit finished(url);
    });
}

FlagPicture::FlagPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(&FlagPictureCache::instance(), &FlagPictureCache::finished, this, [this](const QUrl &url) {
        if (url == m_source)
            takePicture();
    });
}

void FlagPicture::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    takePicture();
}

void FlagPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void FlagPicture::takePicture()
{
    // Remembered before m_picture is replaced, since ready() reads it. Going from one loaded flag
    // to another repaints without readyChanged().
    const bool wasReady = ready();
    m_picture = m_source.isEmpty() ? QImage() : FlagPictureCache::instance().picture(m_source);
    if (ready() != wasReady)
        emit readyChanged();
    update();
}

void FlagPicture::paint(QPainter *painter)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF target(0, 0, width(), height());
    // Cropped to the item's proportions around the picture's middle.
    const QSizeF pictureSize = m_picture.size();
    // The larger ratio makes the picture cover the item. For a 160x120 picture in a 40x40 item the
    // scale is max(0.25, 0.33), so 120x120 picture pixels are shown, starting 20 from the left.
    const qreal scale = std::max(target.width() / pictureSize.width(), target.height() / pictureSize.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    const QRectF source(QPointF((pictureSize.width() - shown.width()) / 2,
                                (pictureSize.height() - shown.height()) / 2),
                        shown);
    QPainterPath shape;
    shape.addRoundedRect(target, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(shape);
    painter->drawImage(target, m_picture, source);
}

} // namespace talvik
