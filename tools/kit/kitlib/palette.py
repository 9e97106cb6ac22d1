"""The one palette of the sample game: dusk-blue panels, gold trim, warm text."""
NIGHT = (18, 24, 38, 255)
DUSK = (30, 40, 62, 255)
PANEL = (40, 54, 82, 255)
PANEL_TOP = (62, 80, 116, 255)
INSET = (26, 34, 52, 255)
BORDER = (150, 168, 204, 255)
GOLD = (234, 188, 86, 255)
GOLD_DARK = (140, 98, 34, 255)
AMBER = (222, 146, 46, 255)
TEXT = (248, 242, 226, 255)
DIM = (168, 178, 200, 255)
INK = (16, 18, 26, 255)
GREEN = (72, 172, 92, 255)
RED = (206, 72, 62, 255)
BLUE = (64, 124, 206, 255)
PURPLE = (152, 84, 206, 255)
TEAL = (52, 160, 168, 255)
PINK = (222, 104, 160, 255)
CLEAR = (0, 0, 0, 0)

# Quality grades d, c, b, a, s (TONE 0..4).
GRADES = 'dcbas'
GRADE = {'d': (140, 146, 156, 255), 'c': (78, 176, 96, 255), 'b': (70, 132, 222, 255),
         'a': (166, 92, 222, 255), 's': (240, 170, 42, 255)}

# Layout colours (r, g, b) for label texts.
T_TEXT = (248, 242, 226)
T_DIM = (176, 186, 206)
T_GOLD = (246, 204, 104)
T_GREEN = (120, 220, 130)
T_RED = (240, 110, 96)
T_INK = (30, 30, 40)

# Stones and runes: red, blue, yellow, and the shared colourless stone.
STONE = {1: (214, 64, 60, 255), 2: (64, 112, 226, 255), 3: (232, 198, 56, 255), 4: (200, 204, 214, 255)}
