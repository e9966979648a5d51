"""Small builders for vector animations in the Lottie JSON format.

Only what the QML player of the client draws is offered: shape layers with
groups, ellipses, rounded rectangles, bezier paths (still or animated), solid
fills, strokes and transforms. Values may be constant or keyframed.
"""

import json
import math

EASE = ((0.42, 0.0), (0.58, 1.0))  # out-tangent of a key, in-tangent of the next
LINEAR = ((0.0, 0.0), (1.0, 1.0))


def colour(hex_text):
    """'#4FBCB6' -> [r, g, b, 1] with channels in 0..1."""
    h = hex_text.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [1]


def _as_list(value):
    return value if isinstance(value, list) else [value]


def _round(value, digits=3):
    if isinstance(value, (list, tuple)):
        return [_round(v, digits) for v in value]
    if isinstance(value, dict):
        return {k: _round(v, digits) for k, v in value.items()}
    if isinstance(value, float):
        r = round(value, digits)
        return int(r) if r == int(r) else r
    return value


def value(v):
    """A constant property."""
    return {"a": 0, "k": _round(v)}


def keys(frames, curve=EASE, wrap=None, ends=None):
    """An animated property from [(frame, value), ...].

    `curve` is the easing of every segment, or a list with one per segment.
    `wrap` wraps each value (paths are wrapped in a one-element list). Every
    key but the last carries its start and end value; the last key holds only
    its frame, the form the client's player reads. The player reaches a key's
    end value on the frame before the next key, so `ends` may give the value
    each segment should end with there; without it, the next key's value
    arrives one frame early."""
    out = []
    for n, (t, v) in enumerate(frames[:-1]):
        end_value = ends[n] if ends is not None else frames[n + 1][1]
        start = wrap(v) if wrap else _as_list(v)
        end = wrap(end_value) if wrap else _as_list(end_value)
        (ox, oy), (ix, iy) = curve[n] if isinstance(curve, list) else curve
        dims = 1 if wrap else len(start)
        out.append({"t": t, "s": _round(start), "e": _round(end),
                    "o": {"x": [ox] * dims, "y": [oy] * dims},
                    "i": {"x": [ix] * dims, "y": [iy] * dims}})
    out.append({"t": frames[-1][0]})
    return {"a": 1, "k": out}


def prop(v):
    """Passes keyframed properties through; wraps constants."""
    return v if isinstance(v, dict) and "a" in v else value(v)


def transform(position=(0, 0), anchor=(0, 0), scale=(100, 100), rotation=0, opacity=100, group=True):
    t = {"p": prop(position), "a": prop(anchor), "s": prop(scale), "r": prop(rotation), "o": prop(opacity)}
    if group:
        t.update({"ty": "tr", "sk": value(0), "sa": value(0)})
    return t


def group(name, children, **tr):
    """A group of groups; `children` are listed back to front (the format wants front to back)."""
    return {"ty": "gr", "nm": name, "it": list(reversed(children)) + [transform(**tr)]}


FAR = 10000


def moving(name, children, offset):
    """A group of groups moved by `offset` = (fn, last frame, key frames), fn(frame) -> (dx, dy).

    The client's player interpolates keyed positions (and anchors) along the
    whole motion path at an even pace, ignoring the key times, so a move with
    rests cannot be keyed there. A scale about a point FAR away up and to the
    left moves what is near the origin by (dx, dy) instead, while stretching it
    by only (dx / FAR, dy / FAR): a quarter of a percent for 25 units."""
    fn, last, at = offset
    return group(name, children, anchor=(-FAR, -FAR), position=(-FAR, -FAR),
                 scale=sampled(lambda f: [100 * (1 + d / FAR) for d in fn(f)], last, frames=at))


def shape(name, outlines, fill=None, stroke=None, **tr):
    """A painted group: the outlines, then the stroke drawn over the fill.

    In the format a paint item applies to the outlines listed before it."""
    paints = [p for p in (stroke, fill) if p]
    return {"ty": "gr", "nm": name, "it": list(outlines) + paints + [transform(**tr)]}


def ellipse(center, size):
    return {"ty": "el", "d": 1, "p": prop(center), "s": prop(size)}


def rect(center, size, radius=0):
    return {"ty": "rc", "d": 1, "p": prop(center), "s": prop(size), "r": prop(radius)}


def path_data(points, closed=True):
    """A path from [(x, y, (in_dx, in_dy), (out_dx, out_dy)), ...]; tangents default to none."""
    v, i, o = [], [], []
    for p in points:
        v.append([p[0], p[1]])
        i.append(list(p[2]) if len(p) > 2 else [0, 0])
        o.append(list(p[3]) if len(p) > 3 else [0, 0])
    return _round({"i": i, "o": o, "v": v, "c": closed})


def path(points, closed=True):
    return {"ty": "sh", "d": 1, "ks": value(path_data(points, closed))}


def animated_path(fn, last, frames, closed=True):
    """A path whose points move: fn(frame) -> points (always as many), keyed at `frames`."""
    return {"ty": "sh", "d": 1, "ks": sampled(lambda f: path_data(fn(f), closed), last, frames=frames, path=True)}


def solid(hex_text, opacity=100):
    return {"ty": "fl", "c": value(colour(hex_text)), "o": prop(opacity), "r": 1}


def line(hex_text, width, opacity=100):
    """A stroke with round caps and joins."""
    return {"ty": "st", "c": value(colour(hex_text)), "o": prop(opacity), "w": prop(width),
            "lc": 2, "lj": 2, "ml": 4}


def layer(index, name, shapes, frames, **tr):
    """A shape layer; `shapes` (groups) back to front.

    The player shows frames up to and including the animation's out point, so
    the layer lasts one frame longer than the animation to be drawn on it."""
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ao": 0, "bm": 0,
            "ks": transform(group=False, **tr), "shapes": list(reversed(shapes)),
            "ip": 0, "op": frames + 1, "st": 0}


def animation(name, width, height, fps, frames, layers):
    """The whole file; `layers` back to front."""
    ordered = list(reversed(layers))
    for n, lay in enumerate(ordered, start=1):
        lay["ind"] = n
    return {"v": "5.7.4", "nm": name, "fr": fps, "ip": 0, "op": frames, "w": width, "h": height,
            "ddd": 0, "assets": [], "layers": ordered}


def write(doc, file_name):
    with open(file_name, "w", encoding="utf-8") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


def circle_points(cx, cy, rx, ry=None):
    """Four points of an ellipse with bezier handles, for paths that must morph."""
    ry = rx if ry is None else ry
    k = 0.5523
    return [(cx, cy - ry, (-rx * k, 0), (rx * k, 0)),
            (cx + rx, cy, (0, -ry * k), (0, ry * k)),
            (cx, cy + ry, (rx * k, 0), (-rx * k, 0)),
            (cx - rx, cy, (0, ry * k), (0, -ry * k))]


def lerp(a, b, f):
    return a + (b - a) * f


def wave(frame, period, phase=0.0):
    """sin of the frame's place in a period, -1..1."""
    return math.sin(2 * math.pi * (frame / period + phase))


def sampled(fn, last_frame, step=3, frames=None, path=False):
    """A property that follows fn(frame), keyed every `step` frames with linear
    segments (or at the given frames); a constant when fn never changes. Keys
    inside a run of equal values are left out: the run's first and last keys
    hold it."""
    at = sorted(set(frames if frames is not None else list(range(0, last_frame, step)) + [last_frame]))
    values = [(t, fn(t)) for t in at]
    if all(v == values[0][1] for _, v in values):
        return value(values[0][1])
    kept = [values[i] for i in range(len(values))
            if i in (0, len(values) - 1) or not (values[i - 1][1] == values[i][1] == values[i + 1][1])]
    ends = [fn(max(t, kept[n + 1][0] - 1)) for n, (t, _) in enumerate(kept[:-1])]
    return keys(kept, LINEAR, wrap=(lambda d: [d]) if path else None, ends=ends)
