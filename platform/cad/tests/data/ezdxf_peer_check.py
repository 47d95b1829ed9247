"""Reads a DXF file with ezdxf, strictly, audits it and prints what it found as JSON.

Used by the drawing tests as an independent reader of the files this program writes.
Exit status 2 when ezdxf is missing, 1 when the file cannot be read at all.
"""
import json
import sys

try:
    import ezdxf
    from ezdxf import path as ezdxf_path
except ImportError:
    sys.exit(2)


def enclosed_area(boundary):
    """The area a boundary path encloses, from ezdxf's own outline of it."""
    points = list(boundary.flattening(0.0005))
    twice = sum(a.x * b.y - b.x * a.y for a, b in zip(points, points[1:] + points[:1]))
    return abs(twice) / 2


def hatch_of(hatch):
    """What other programs fill and draw a hatch with: the area of each boundary path
    and the pattern's definition lines."""
    pattern = hatch.pattern
    return {
        "pattern": hatch.dxf.pattern_name,
        "solid": bool(hatch.dxf.solid_fill),
        "style": hatch.dxf.hatch_style,
        "pattern_type": hatch.dxf.pattern_type,
        "scale": hatch.dxf.get("pattern_scale", 1.0),
        "angle": hatch.dxf.get("pattern_angle", 0.0),
        "path_areas": [enclosed_area(p) for p in ezdxf_path.from_hatch(hatch)],
        "lines": [{"angle": line.angle, "base": list(line.base_point)[:2], "offset": list(line.offset)[:2],
                   "dashes": list(line.dash_length_items)}
                  for line in (pattern.lines if pattern else [])],
    }


def text_of(text):
    align = text.dxf.get("align_point")
    return {"text": text.dxf.text, "rotation": text.dxf.rotation, "layer": text.dxf.layer,
            "halign": text.dxf.get("halign", 0), "insert": list(text.dxf.insert),
            "align_point": list(align) if align is not None else None}


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # a structure error: the file is refused
        print(json.dumps({"refused": f"{type(error).__name__}: {error}"}, ensure_ascii=False))
        return 1
    auditor = doc.audit()
    msp = doc.modelspace()
    texts = [text_of(e) for e in msp.query("TEXT")]
    attribs = [{"tag": a.dxf.tag, "text": a.dxf.text, "rotation": a.dxf.rotation}
               for insert in msp.query("INSERT") for a in insert.attribs]
    result = {
        "version": doc.dxfversion,
        "encoding": doc.encoding,
        "errors": [f"{e.code}: {e.message}" for e in auditor.errors],
        "fixes": [f"{e.code}: {e.message}" for e in auditor.fixes],
        "layers": sorted(layer.dxf.name for layer in doc.layers),
        "texts": texts,
        "hatches": [hatch_of(h) for h in msp.query("HATCH")],
        "attribs": attribs,
        "entities": [e.dxftype() for e in msp],
        "handseed": doc.header.get("$HANDSEED", "0"),
        "header": {name: doc.header.get(name) for name in
                   ("$LUNITS", "$LUPREC", "$AUNITS", "$AUPREC", "$ANGBASE", "$ANGDIR",
                    "$LTSCALE", "$DIMSCALE", "$TEXTSIZE", "$MEASUREMENT", "$TEXTSTYLE")},
        "no_plot_layers": sorted(layer.dxf.name for layer in doc.layers if not layer.dxf.plot),
        "layer_entities": {layer.dxf.name: len(msp.query(f'*[layer=="{layer.dxf.name}"]'))
                           for layer in doc.layers},
        "styles": {style.dxf.name: style.dxf.font for style in doc.styles},
        "linetypes": {lt.dxf.name: lt.dxf.description for lt in doc.linetypes},
        "appids": sorted(appid.dxf.name for appid in doc.appids),
        "dimstyles": {ds.dxf.name: {"dimtxsty": ds.dxf.get("dimtxsty", ""), "dimscale": ds.dxf.get("dimscale", 1.0)}
                      for ds in doc.dimstyles},
        "views": sorted(view.dxf.name for view in doc.views),
        "ucs": sorted(ucs.dxf.name for ucs in doc.ucs),
    }
    print(json.dumps(result, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
