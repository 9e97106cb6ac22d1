"""Scene files (the scene editor's JSON): a tree of nodes with tags, positions and components
("VeArmature", "GUIComponent", "VeComAudio", "VeSprite"). Component file names are resolved
through the search paths, so they are written as the game finds them."""
from .out import KIT


def node(tag, x=0, y=0, components=(), children=(), z=0, scale=1.0, visible=True):
    return {'classname': 'VeNode', 'objecttag': tag, 'x': x, 'y': y, 'zorder': z, 'visible': 1 if visible else 0,
            'scalex': scale, 'scaley': scale, 'rotation': 0, 'components': list(components),
            'gameobjects': list(children)}


def armature(path, action=None):
    c = {'classname': 'VeArmature', 'name': 'VeArmature', 'fileData': {'path': path, 'resourceType': 0}}
    if action:
        c['selectedactionname'] = action
    return c


def gui(path):
    return {'classname': 'GUIComponent', 'name': 'GUIComponent', 'fileData': {'path': path, 'resourceType': 0}}


def audio(path):
    return {'classname': 'VeComAudio', 'name': 'VeComAudio', 'fileData': {'path': path, 'resourceType': 0}}


def sprite(path):
    return {'classname': 'VeSprite', 'name': 'VeSprite', 'fileData': {'path': path, 'resourceType': 0}}


def write(path, children):
    KIT.json(path, node(-1, children=children))
