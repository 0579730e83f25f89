#pragma once

#include <litehtml.h>

#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

namespace web {

// What the HTML engine asks of its host while it lays a page out and draws it: fonts and text
// measured with pango, drawing on a cairo context (the engine's "hdc"), the viewport. Lengths
// are points. Nothing is fetched: images have no size of their own and outside style sheets
// stay empty.
class PageContainer : public litehtml::document_container {
public:
    PageContainer();
    virtual ~PageContainer();
    PageContainer(const PageContainer&) = delete;
    PageContainer& operator=(const PageContainer&) = delete;

    void setViewport(int width, int height);
    // The pango context texts are drawn with during one draw onto `cr`; null between draws.
    void beginDrawing(cairo_t* cr);
    void endDrawing();

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Font;
    struct Clip {
        double x, y, width, height;
    };

    PangoLayout* makeLayout(PangoContext* context, const Font& font, const char* text) const;
    // Saves the context and cuts it to the clips in force; pair with cairo_restore.
    void beginShape(cairo_t* cr) const;

    PangoContext* measuring_ = nullptr;
    PangoContext* drawing_ = nullptr;
    cairo_font_options_t* fontOptions_ = nullptr;
    std::vector<Clip> clips_;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
};

} // namespace web
