#pragma once
// The 35 entries of KONFIGP.DAT by name: the index of each in
// ChartState::config (entry 1 is line 1 of the file).

namespace orbi {

enum ConfigEntry {
    CFG_PRINTER = 1,             // printer type: 1 NEC, 2 IBM/STAR, 3 EPSON, 4 Toshiba
    CFG_CARD = 2,                // graphics card 1-5 ("4", VGA, is read as "3")
    CFG_SECOND_ORBS = 3,         // the second chart's orbs in percent of the first chart's
    CFG_HOUSE_SYSTEM = 4,        // house system 1-9 (1 Koch ... 9 meridian)
    CFG_UNUSED_5 = 5,            // "j"/"n", read by nothing
    CFG_PLOTTER = 6,             // plotter type "0"-"4"; "0": no plotter
    CFG_PENS = 7,                // number of plotter pens
    CFG_PLOTTER_PORT = 8,        // serial port digit the printer port is redirected to for the plotter
    CFG_PLOT_LIMIT_X = 9,        // plotter drawing limit across, in plotter units
    CFG_PLOT_LIMIT_Y = 10,       // plotter drawing limit up, in plotter units
    CFG_NO_PEN_CHANGES = 11,     // "j": the plot file gets no pen changes
    CFG_TEMPLATE_ONLY = 12,      // "j": only the template-sheet parts are plotted
    CFG_COLOURED_TEMPLATE = 13,  // "j": the template sheet has coloured sign glyphs
    CFG_BLANK_SHEET = 14,  // "l": plots on a blank sheet (rings and template too); else on a printed template
    CFG_PLOT_CHARSET = 15,   // plotter character-set code written into plot files
    CFG_PLOT_FRAME = 16,     // "j": the plot gets a frame
    CFG_PLOT_X_OFFSET = 17,  // plot x offset in units of 129 plotter units
    CFG_PLOT_SIZE = 18,      // plot size factor
    CFG_LARGE_GLYPHS = 19,   // "g": large 16-colour body glyphs on card 3
    CFG_STROKE_SIGNS = 20,   // "p": sign glyphs of the screen wheel in the stroke style, else drawing strings
    CFG_WHEEL_SCALE = 21,    // chart scale factor of the screen wheel
    CFG_WINDOW_WIDTH = 22,   // window width factor of the screen wheel
    CFG_GOLDEN_SECTION = 23,   // "j": the wheel shows the golden-section marks
    CFG_AGE_POINT = 24,        // "j": the wheel shows the age point
    CFG_RING_LAYOUT = 25,      // ring layout of the wheel: "l" or "k"
    CFG_ASC_ASPECTS = 26,      // "j": the wheel also draws aspects to the ascendant
    CFG_CLASS2_ASPECTS = 27,   // "n": the wheel leaves out aspects of class 2; "j" draws them dashed
    CFG_UNUSED_28 = 28,        // "j"/"n", read by nothing
    CFG_PAGE_BACKGROUND = 29,  // background colour of the card-3 graphics page
    CFG_TEXT_FG = 30,          // foreground of normal text, 0-15
    CFG_TEXT_BG = 31,          // background of normal text, 0-7
    CFG_HEADING_FG = 32,       // foreground of headings
    CFG_HEADING_BG = 33,       // background of headings
    CFG_KEY_FG = 34,           // foreground of key letters, defaults and entered characters
    CFG_CURSOR_FG = 35,        // foreground of the "_" cursor mark (16 added: blinking)
};

}  // namespace orbi
