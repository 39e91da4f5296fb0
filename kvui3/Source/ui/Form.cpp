/*
 * Builds and draws a titled panel from two bevel panels and a label. create copies the theme's
 * colours and then sends the layout through setPosition and setSize. Both of those use
 * titleBarHeight, so the body starts exactly where the bar ends. draw wraps each panel in a
 * BackgroundDraw scope and draws the title between them, outside both scopes.
 */
#include "ui/Form.h"

#include "core/Theme.h"
#include "graphics/Text.h"

namespace kv {

void Form::create(const sf::Vector2f& at, const sf::Vector2f& extent, const std::string& titleText)
{
    position = at;
    size = extent;
    // The parts are created at the full extent; setSize below cuts the bar down to titleBarHeight
    // and gives the body the rest.
    titleBar.create(at, extent, theme.clTitleBarBorderLight, theme.clTitleBarBorderDark, theme.clTitleBarBack);
    title.create(at, theme.clTitleBarText, titleText, *standardFont, componentTextSize);
    body.create(at, extent, theme.clButtonBorderLight, theme.clButtonBorderDark, theme.clButtonBack);
    setPosition(at);
    setSize(extent);
    setAlpha(255);
}

void Form::draw()
{
    {
        // The inner scope closes this guard before title.draw, so the title is drawn outside it.
        const BackgroundDraw background;
        titleBar.draw();
    }
    title.draw();
    const BackgroundDraw background; // only what lies on the form covers it
    body.draw();
    drawDebugBounds();
}

void Form::setPosition(const sf::Vector2f& p)
{
    position = p;
    titleBar.setPosition(p);
    title.setPosition(p + sf::Vector2f(3, 3));
    body.setPosition({p.x, p.y + titleBarHeight()});
}

void Form::setSize(const sf::Vector2f& s)
{
    size = s;
    // Example: with a componentLineSpacing of 20 the bar is 24 high, so a 200-high form gets a
    // 176-high body starting at y + 24.
    const float bar = titleBarHeight();
    titleBar.setSize({s.x, bar});
    body.setSize({s.x, s.y - bar});
}

void Form::setAlpha(uint8_t alpha)
{
    body.setAlpha(alpha);
    titleBar.setAlpha(alpha);
    title.setAlpha(alpha);
}

} // namespace kv
