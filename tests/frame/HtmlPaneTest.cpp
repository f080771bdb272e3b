/*
 * Tests that the HTML pane accepts only http and https addresses, in any case and with surrounding
 * blanks, that it refuses to navigate anywhere else, and that its resource loader returns nothing
 * for local files.
 */
#include "frame/HtmlPane.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
// Makes the protected loadResource public so the test can call it on a pane directly.
class OpenPane : public CHtmlPane {
public:
    using CHtmlPane::loadResource;
};
} // namespace

TEST(HtmlPane, OnlyWebAddressesAreShown)
{
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = { { "http://example.com/a", true }, { "https://example.com/", true },
        { " https://x.y/ ", true }, { "file:///etc/passwd", false }, { "ftp://example.com/", false },
        { "http:relative", false }, { "javascript:alert(1)", false }, { "data:text/html,x", false },
        { "mailto:a@b", false }, { "", false }, { "HTTP://EXAMPLE.COM/", true } };
    for (const Case& c : cases)
        EXPECT_EQ(CHtmlPane::IsAllowedAddress(QString::fromLatin1(c.address)), c.allowed) << c.address;

    CHtmlPane pane;
    // A refused navigation leaves the current address empty instead of holding the refused
    // address.
    EXPECT_FALSE(pane.Navigate(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(pane.CurrentAddress().isEmpty());
}

TEST(HtmlPane, APageLoadsNoPicturesOrFilesOfItsOwn)
{
    QTemporaryDir dir;
    const QString picture = dir.path() + QStringLiteral("/local.png");
    // A real picture is written first, so an invalid result comes from the refusal and not from a
    // missing file.
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    OpenPane pane;
    EXPECT_FALSE(pane.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)).isValid());
    EXPECT_FALSE(
        pane.loadResource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(picture)).isValid());
}
