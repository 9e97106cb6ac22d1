"""Armature exports (.ExportJson with a plist + png atlas beside it): bones with one picture each
and named movements of key frames. Movements marked `loop` repeat; the others play once and end,
which raises the movement-complete event. A key frame may carry a frame event ("end")."""
import json
import math

from .out import KIT
from .sheets import frame_plist, pack


class Bone:
    def __init__(self, name, picture, x=0, y=0, z=0, parent=''):
        self.name, self.picture, self.x, self.y, self.z, self.parent = name, picture, x, y, z, parent


def key(fi, x=0, y=0, rot=0.0, sx=1.0, sy=1.0, alpha=None, event=None, display=0):
    """One key frame of a bone: offset, rotation (degrees), scale, alpha, frame event."""
    f = {'fi': fi, 'dI': display, 'x': x, 'y': y}
    if rot:
        r = round(math.radians(rot), 5)
        f['kX'], f['kY'] = -r, r
    if sx != 1.0 or sy != 1.0:
        f['cX'], f['cY'] = sx, sy
    if alpha is not None:
        f['color'] = {'a': alpha, 'r': 255, 'g': 255, 'b': 255}
    if event:
        f['evt'] = event
    return f


class Movement:
    def __init__(self, name, duration, loop, tracks):
        """tracks: {bone name: [key frames]}; bones without a track hold their rest pose."""
        self.name, self.duration, self.loop, self.tracks = name, duration, loop, tracks


def export(path, name, bones, movements):
    """Writes the export, its sheet <stem>0.plist/.png and returns the path."""
    stem = path[:-len('.ExportJson')] + '_0'
    # Frame names are global in the sprite-frame cache: each carries its armature's name.
    sheet, rects = pack([(f'{name}_{b.name}.png', b.picture) for b in bones], 1024)
    KIT.image(stem + '.png', sheet)
    KIT.add(stem + '.plist', frame_plist(rects, stem.rsplit('/', 1)[-1] + '.png', (sheet.w, sheet.h)))
    bone_data = []
    for b in bones:
        bone_data.append({'name': b.name, 'parent': b.parent, 'x': b.x, 'y': b.y, 'z': b.z, 'kX': 0, 'kY': 0,
                          'cX': 1, 'cY': 1, 'display_data': [
                              {'displayType': 0, 'name': f'{name}_{b.name}.png',
                               'skin_data': [{'x': 0, 'y': 0, 'cX': 1, 'cY': 1, 'kX': 0, 'kY': 0}]}]})
    mov_data = []
    for m in movements:
        tracks = []
        for b in bones:
            frames = m.tracks.get(b.name) or [key(0)]
            tracks.append({'name': b.name, 'dl': 0, 'frame_data': frames})
        mov_data.append({'name': m.name, 'dr': m.duration, 'to': 0 if m.loop else 2, 'drTW': m.duration,
                         'lp': m.loop, 'twE': 0, 'mov_bone_data': tracks})
    doc = {'content_scale': 1.0,
           'armature_data': [{'name': name, 'version': 1.1, 'bone_data': bone_data}],
           'animation_data': [{'name': name, 'mov_data': mov_data}],
           'texture_data': [{'name': b.name, 'width': b.picture.w, 'height': b.picture.h, 'pX': 0.5, 'pY': 0.5}
                            for b in bones],
           'config_file_path': [stem.rsplit('/', 1)[-1] + '.png']}
    KIT.add(path, json.dumps(doc, ensure_ascii=False, indent=1) + '\n')
    return path


# -- movement shapes -----------------------------------------------------------------------------
def still(name, bone, frames=20, loop=True, event=None):
    return Movement(name, frames, loop, {bone: [key(0), key(frames - 1, event=event)]})


def bob(name, bone, height=6, frames=40, loop=True, event=None):
    h = frames // 2
    return Movement(name, frames, loop, {bone: [key(0), key(h, y=height), key(frames - 1, event=event)]})


def spin(name, bone, frames=30, loop=True):
    third = frames // 3
    return Movement(name, frames, loop, {bone: [key(0), key(third, rot=120), key(2 * third, rot=240),
                                                key(frames - 1, rot=360 * (frames - 1) / frames)]})


def pulse(name, bone, scale=1.15, frames=30, loop=True, event=None):
    h = frames // 2
    return Movement(name, frames, loop, {bone: [key(0), key(h, sx=scale, sy=scale), key(frames - 1, event=event)]})


def lunge(name, bone, distance=60, frames=30, loop=False, event='end'):
    """Forward strike and back; the event marks the hit at the furthest point."""
    return Movement(name, frames, loop, {bone: [key(0), key(frames // 3, x=distance, event='hit'),
                                                key(frames - 1, event=event)]})


def recoil(name, bone, frames=20, loop=False, event=None):
    return Movement(name, frames, loop, {bone: [key(0), key(frames // 4, x=-14, rot=-8, alpha=170),
                                                key(frames - 1, event=event)]})


def burst(name, bone, frames=30, loop=False, event='end'):
    """Grows from small, holds, then fades out."""
    return Movement(name, frames, loop, {bone: [key(0, sx=0.3, sy=0.3, alpha=255),
                                                key(frames // 3, sx=1.2, sy=1.2),
                                                key(frames - 1, sx=1.4, sy=1.4, alpha=0, event=event)]})
