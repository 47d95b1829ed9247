"""Writes the DXF fixtures of the drawing tests with ezdxf, a writer other than this
program (Debian's python3-ezdxf 0.18). Run once; the files are kept in the repository:

    /usr/bin/python3 make_fixtures.py
"""
import math
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def plan(doc, greek_text_layer="Σημεία"):
    """What a surveyor's plan from another program holds: Greek layers and texts, a
    rotated text, points marked by a block with an attribute, and arcs and polylines
    that the drawing does not keep."""
    doc.layers.add(greek_text_layer, color=5)
    block = doc.blocks.new("ΣΗΜΕΙΟ")
    block.add_point((0, 0))
    block.add_attdef("ΚΩΔΙΚΟΣ", (1, 1), dxfattribs={"height": 0.5, "prompt": "Κωδικός"})
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": greek_text_layer})
    msp.add_circle((50, 25), 10)
    msp.add_text("Οικόπεδο 12", dxfattribs={"insert": (10, 20), "height": 2.5, "rotation": 30,
                                           "layer": greek_text_layer})
    ref = msp.add_blockref("ΣΗΜΕΙΟ", (40, 30))
    ref.add_attrib("ΚΩΔΙΚΟΣ", "Σ1", (41, 31), dxfattribs={"height": 0.5, "rotation": 30})
    msp.add_arc((0, 0), 5, 0, 90)
    msp.add_polyline2d([(0, 0), (10, 0), (10, 10)])
    return msp


def r12():
    doc = ezdxf.new("R12")
    doc.encoding = "cp1253"  # the Greek code page, ANSI_1253
    plan(doc)
    doc.saveas(os.path.join(HERE, "r12_other_writer.dxf"))


def r2000():
    doc = ezdxf.new("R2000")
    doc.encoding = "cp1253"  # the Greek code page, ANSI_1253
    msp = plan(doc)
    msp.add_lwpolyline([(0, 0), (5, 5), (10, 0)])
    msp.add_text("%%d %%p %%c %%%", dxfattribs={"insert": (0, -10), "height": 1})
    # A hatch bounded by a polyline path with a bulge (a half circle on top), and one
    # bounded by edges, one of them an arc.
    hatch = msp.add_hatch(color=3)
    hatch.paths.add_polyline_path([(0, 0, 0), (10, 0, 1), (0, 0, 0)], is_closed=True)
    hatch = msp.add_hatch(color=4)
    path = hatch.paths.add_edge_path()
    path.add_line((20, 0), (30, 0))
    path.add_arc((25, 0), 5, 0, 180, ccw=True)
    doc.saveas(os.path.join(HERE, "r2000_other_writer.dxf"))


def utf8():
    doc = ezdxf.new("R2018")
    plan(doc, greek_text_layer="Όρια ιδιοκτησίας")
    doc.saveas(os.path.join(HERE, "utf8_other_writer.dxf"))


def lost_properties():
    """One kept entity or layer for each property the drawing does not keep."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 6  # metres
    doc.linetypes.add("DASHED", [0.5, 0.25, -0.25])
    doc.styles.add("ΓΡΑΜΜΑΤΑ", font="arial.ttf")
    doc.layers.add("Διακεκομμένο", linetype="DASHED")
    doc.layers.add("Παγωμένο").freeze()
    doc.layers.add("Κλειδωμένο").lock()
    doc.appids.add("ΕΦΑΡΜΟΓΗ")
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0), dxfattribs={"linetype": "DASHED"})
    msp.add_line((0, 1), (1, 1), dxfattribs={"lineweight": 50})
    msp.add_line((0, 2), (1, 2), dxfattribs={"thickness": 2.0})
    msp.add_text("στυλ", dxfattribs={"style": "ΓΡΑΜΜΑΤΑ", "height": 1})
    msp.add_text("πλάτος", dxfattribs={"width": 0.8, "height": 1})
    msp.add_text("πλάγια", dxfattribs={"oblique": 15, "height": 1})
    msp.add_text("στοίχιση").set_placement((0, 5), align=ezdxf.enums.TextEntityAlignment.TOP_LEFT)
    block = doc.blocks.new("Β")
    block.add_attdef("ΚΡΥΦΟ", (0, 0))
    ref = msp.add_blockref("Β", (5, 5))
    ref.add_attrib("ΚΡΥΦΟ", "δεν φαίνεται", (5, 5)).is_invisible = True
    line = msp.add_line((0, 3), (1, 3))
    line.set_xdata("ΕΦΑΡΜΟΓΗ", [(1000, "δεδομένα")])
    doc.saveas(os.path.join(HERE, "lost_properties.dxf"))


if __name__ == "__main__":
    r12()
    r2000()
    utf8()
    lost_properties()
