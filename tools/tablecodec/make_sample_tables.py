#!/usr/bin/env python3
"""The sample table set: all 42 tables as CSV, small but consistent (every id that one table
names in another exists). The sample game kit (tools/kit/make_kit.py) writes them into assets/
together with the map, effect and picture files the tables name. Usage: make_sample_tables.py
[DIR] writes only the tables into DIR/table (default: assets).

make_sample_tables.py --scale N --out DIR writes the tables with each row repeated N times
under shifted keys (load-time measurements; map and effect files stay those of the sample
assets). Tables whose keys are bit numbers, list positions or a run of levels keep their rows."""
import os
import sys

SCHEMA = [
    ('functionopen', 'FUNCTIONID,CONDITIONS,FUNCTION', 'sis'),
    ('vipprerogative', 'VIPID,PRICE,DIAMOND,GOLD,BUYPOWER,BUYGOLD,DUNGEON1,DUNGEON2,TOWER,RANDOM,ARENA,GROUP', 'iiiiiiiiiiii'),
    ('vip', 'VIPID,PRICE,PASS,SWEEP,DIAMOND,GOLD,BUYPOWER,BUYGOLD,DUNGEON1,DUNGEON2,TOWER,RANDOM,ARENA,GROUP', 'iiiiiiiiiiiiii'),
    ('playerlvup', 'LVUPID,LV,TEXT1,TEXT2,TEXT3', 'iisss'),
    ('towerdisplay', 'TOWERDISPLAYID,MAPID,LONGSCENCE,LITTLESCENCE,ENEMY1,ENEMY2,ENEMY3,ENEMY4,ENEMY5,ENEMY6', 'iissiiiiii'),
    ('charge', 'CHARGEID,POSITION,RMB,DIAMOND,LISTNAME,ICON,LISTDES,TYPE,REALDIAMOND,DIAMOND1,LISTDES1', 'iiiisssiiis'),
    ('ramdonbattlec', 'RANDOMBATTLEID,MAP,PLAYERGRADE,NAME,DES,BG,BATTLEBG,MONSTER1,MONSTER2,MONSTER3,MONSTER4,MONSTER5,REWORD1,REWORD2,REWORD3,REWORD4,REWORD5', 'iiissssiiiiiiiiii'),
    ('newguide', 'GUIDEID,TRIGGERTYPE,TRIGGERPARA,CONDITIONTYPE,CONDITIONPARA1,CONDITIONPARA2,CONDITIONPARA3,RESULTTYPE,RESULTPARA1,RESULTPARA2,RESULTPARA3,RESULTPARA4,RESULTPARA5,RESULTPARA6,REMARK1,REMARK2', 'iisiiiiisiiiiiss'),
    ('heroexp', 'LEVEL,D,C,B,A,S', 'iiiiii'),
    ('optional', 'NUMBER,DES,VALUE', 'isi'),
    ('herotrain', 'NUMBER,JOB,LEVEL,ITEMID,COUNT', 'iiiii'),
    ('magictrain', 'MAGIC,MAGICLEVEL,ITEMID,COUNT', 'iiii'),
    ('task', 'ID,EXID,ICON,OPENRANK1,OPENRANK2,TASKTPYE,CONDITIONTYPE,DESCRIBEOFTASK,TASKPARA1,TASKPARA2,TASKPARA3,TASKNAME,TASKDESCRIPITION,REWARD1,NUM1,REWARD2,NUM2,TARGET,REMARKS', 'iisiiiisiiissiiiiss'),
    ('item', 'ID,NAME,RESOURCES', 'iss'),
    ('servantmodel', 'ID,NAME,HEAD,MODEL,SOUND,DIRECTION,STARTATTACKTIME1,STARTATTACKTIME2,TONE,JOB,HEIGHT,OFSIZE', 'issssiiiiiis'),
    ('hero', 'ID,MODEL,NAME,EGG1,EGG2,EGG3,TITLE,TEXT,ATTACK,SKILL,CAPTAIN1,CAPTAIN2,SLOT,INSLOT1,INSLOT2,GEM1,GEM2,GEM3,GEM4,EVA1,EVA2,EVA3,EVA4,EVA5,HP1,HP2,ATK1,ATK2,DEF1,DEF2,LVHP1,LVHP2,LVATK1,LVATK2,LVDEF1,LVDEF2,FREE,RED,BLUE,YELLOW,EXP,MONEY', 'iisiiissiiiiiiiiiiisssssiiiiiiiiiiiiiiiiii'),
    ('singlemonster', 'ID,NAME,MODEL,ATTACK,SKILL,CAPTAIN1,CAPTAIN2,SLOT,RANDOMSKILL1,RANDOMSKILL2,RANDOMSKILL3,RANDOMSKILL4,ATK,HP,GEM1,FREE,RED,BLUE,YELLOW', 'isiiisiiiiiiiiiiiii'),
    ('arena', 'ID,FIGHT1,FIGHT2,ARENA,RING,SCORE1,PRESTIGE1,SCORE2,PRESTIGE2,SCORE3,PRESTIGE3,SCORE4,PRESTIGE4,PRESTIGE,TIME,MONEY1,MONEY2,SCORE5', 'iiiiiiiiiiiiiiiiii'),
    ('buff', 'ID,TEXT,LAST,EXCLUSION,SPECIAL,ATTACKX,ATTACKY,ATTACKTIME,SPECIALTYPE,BLOW,BLOWTYPE,BLOWX,BLOWY,BLOWTIME,TYPE,EFFECT,MUN,ROUND,ACT,X,Y,SOLOORNOT,BUFFMUSIC', 'isiisiiiisiiiiiiiiiiiis'),
    ('checkpoint', 'ID,NAME,TEXT,CHAPTER,POINT,SCENCE,LITTLESCENCE,FORMATION11,FORMATION12,FORMATION13,FORMATION14,FORMATION15,FORMATION16,FORMATION17,FORMATION18,FORMATION19,FORMATION10,SIGN11,SIGN12,SIGN13,SIGN14,FORMATION21,FORMATION22,FORMATION23,FORMATION24,FORMATION25,FORMATION26,FORMATION27,FORMATION28,FORMATION29,FORMATION20,SIGN21,SIGN22,SIGN23,SIGN24,FORMATION31,FORMATION32,FORMATION33,FORMATION34,FORMATION35,FORMATION36,FORMATION37,FORMATION38,FORMATION39,FORMATION30,SIGN31,SIGN32,SIGN33,SIGN34,PHY,ONE1,ONE2,ONE3,ONE4,REWARD11,REWARDNUM11,REWARDRATE11,REWARD12,REWARDNUM12,REWARDRATE12,REWARD13,REWARDNUM13,REWARDRATE13,REWARD14,REWARDNUM14,REWARDRATE14,EXP1,MONEY1,TWO1,TWO2,TWO3,TWO4,REWARD21,REWARDNUM21,REWARDRATE21,REWARD22,REWARDNUM22,REWARDRATE22,REWARD23,REWARDNUM23,REWARDRATE23,REWARD24,REWARDNUM24,REWARDRATE24,EXP2,MONEY2,THREE1,THREE2,THREE3,THREE4,REWARD31,REWARDNUM31,REWARDRATE31,REWARD32,REWARDNUM32,REWARDRATE32,REWARD33,REWARDNUM33,REWARDRATE33,REWARD34,REWARDNUM34,REWARDRATE34,EXP3,MONEY3,MONSTER,BEFORE1,BEFORE2,BEFORE3,BEFORE4,BEFORE5,BEFORE6,BEFORE7,BEFORE8,BEFORE9,BEFORE10,AFTER1,AFTER2,AFTER3,AFTER4,AFTER5,AFTER6,AFTER7,AFTER8,AFTER9,AFTER10', 'issiissiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii'),
    ('map', 'ID,TEXT,SCENE,TYPE,CHAPTER,POINT,CLASS,NAME,COORDINATE1,COORDINATE2,PICTURE,FIND,DATE,DES', 'issiiiisiisiss'),
    ('dan', 'ID,NAME,PICTURE,LEVEL,PRESTIGE,GOLD,PASS,DEKARON1,DEKARON2,DEKARON3,DEKARON4,DEKARON5,DEKARON6,TIME,NUMBER,PRICE1,PRICE2,PRICE3,LIMIT,MONEY,JEWEL,HP,ATK', 'issiiiiiiiiiiiiiiiiiiii'),
    ('egg', 'ID,NAME,COIN,MONEY1,MONEY2,NUMBER0,WEIGHT0,NUMBER1,WEIGHT1,NUMBER2,WEIGHT2,NUMBER3,WEIGHT3,NUMBER4,WEIGHT4,REFRESH1,REFRESH2,EXTRACT1,EXTRACT2,TIME1,TIME2', 'isiiiiiiiiiiiiiiiiiii'),
    ('fight', 'ID,NAME,NUM', 'isi'),
    ('guideid', 'ID,SENTENCE,MODEL,SOUND', 'isss'),
    ('jfshop', 'ID,MONEY,TEXT,REWARD1,REWARD2,REWARD3', 'iisiii'),
    ('jtshop', 'ID,HERO1,HERO2,HERO3,HERO4,HERO5,HERO6,HERO7,HERO8,HERO9,HERO10,HERO11,HERO12,HERO13,HERO14,HERO15,HERO16,HERO17,HERO18,HERO19,HERO20,HERO21,HERO22,HERO23,HERO24,HERO25,HERO26,HERO27,HERO28,HERO29,HERO30,HERO31,HERO32,HERO33,HERO34,HERO35,HERO36,HERO37,HERO38,HERO39,HERO40,HERO41,HERO42,MONEY', 'iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii'),
    ('legion', 'LV,LV1,TO1,LV2,TO2,LV3,TO3,LV4,TO4,LV5,TO5,LV6,TO6,LV7,TO7,LV8,TO8,LV9,TO9,LV10,TO101,TO102', 'iiiiiiiiiiiiiiiiiiiiii'),
    ('magic', 'ID,NAME,CLASS,LEVEL,LIMIT,SCRIPT,ATT,SIGN,SKILL,CONSUME1,CONSUME2,CD,FORMULA1,FORMULA2,FORMULA3,MONEY1,MONEY2,CHANCE', 'isiiisiiiiiiiiiiii'),
    ('master', 'LV,EXP,PHY,REPLY1,REPLY2,NUM,DEP,ALT,SKILL,SIGN,FIREND,FETCHPHY,GIVEPHY,PHY', 'iiiiiiiiiiiiii'),
    ('money', 'ID,TEXT,UPDOWN,COIN,NUMBER,LIMIT,COUNT', 'isiiiii'),
    ('monster', 'ID,NAME,CLASS,MONSTER,FORMATION1,FORMATION2,FORMATION3,FORMATION4,FORMATION5,FORMATION6,FORMATION7,FORMATION8,FORMATION9,FORMATION10,SIGN1,SIGN2,SIGN3,SIGN4,PHY,EXP,MONEY,REWARD1,REWARDNUM1,REWARDRATE1,REWARD2,REWARDNUM2,REWARDRATE2,REWARD3,REWARDNUM3,REWARDRATE3,REWARD4,REWARDNUM4,REWARDRATE4', 'isiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii'),
    ('name', 'ID,NAME,SIGN', 'isi'),
    ('portal', 'ID,MAP,TARGET,COORDINATE1,COORDINATE2,PICTURE', 'iiiiis'),
    ('randomskill', 'HEROID,RANDOMSKILL1,RANDOMSKILL2,RANDOMSKILL3,RANDOMSKILL4,RANDOMSKILL5,RANDOMSKILL6,RANDOMSKILL7,RANDOMSKILL8,RANDOMSKILL9,RANDOMSKILL10,RANDOMSKILL11,RANDOMSKILL12,RANDOMSKILL13,RANDOMSKILL14,RANDOMSKILL15', 'iiiiiiiiiiiiiiii'),
    ('skill', 'ID,NAME,TEXT,CLASS,LV,ICON,RANDOM,EXCLUSION,DISTANCE,TONE,GOAL,BUFF,TIME,ODDS,ACT,SON,DISPLAY', 'issiisiiiiiiiisii'),
    ('text', 'ID,SCRIPT', 'is'),
    ('train', 'SEAT,RANK,PRICE,TIME,GRASP,RELIEVE,EXP,MONEY1,MONEY2,MONEY3,MONEY4,MONEY5', 'iiiiiiiiiiii'),
    ('uitext', 'ID,SCRIPT', 'ss'),
    ('firstfightservant', 'SEAT,INDEXID,RANDOMSKILL1,RANDOMSKILL2,RANDOMSKILL3,RANDOMSKILL4,GEM,ATK,DEF,HP', 'iiiiiiiiii'),
    ('firstfightrune', 'ID,MAGIC1,MAGIC2,MAGIC3,MAGIC4', 'iiiii'),
    ('town', 'ID,TEXT,PICTURECLOSED,PICTUREOPEN', 'isss'),
]


def header_of(name):
    for n, cols, types in SCHEMA:
        if n == name:
            return cols.split(','), types
    raise KeyError(name)


TABLES = {}


def table(name):
    def wrap(fn):
        TABLES[name] = fn
        return fn
    return wrap


def row(name, **values):
    """One row as a list in column order; every column must be given."""
    cols, _ = header_of(name)
    missing = [c for c in cols if c not in values]
    extra = [k for k in values if k not in cols]
    if missing or extra:
        raise ValueError(f'{name}: missing {missing} extra {extra}')
    return [values[c] for c in cols]


def filled(name, key_values, default=0):
    """A row where unnamed int columns take `default` and unnamed text columns "nil"."""
    cols, types = header_of(name)
    values = {}
    for c, t in zip(cols, types):
        values[c] = key_values.get(c, 'nil' if t == 's' else default)
    unknown = [k for k in key_values if k not in cols]
    if unknown:
        raise ValueError(f'{name}: unknown columns {unknown}')
    return [values[c] for c in cols]


# ---- ids shared between tables -------------------------------------------------------
HEROES = [900001 + i for i in range(6)]
MONSTERS = [100001 + i for i in range(8)]
ITEMS = [1000001 + i for i in range(10)]
RUNES = [101, 102, 103, 104, 105, 201, 202, 301, 302, 401]
RUNE_SIGNS = {101: 1, 102: 2, 103: 3, 104: 4, 105: 5, 201: 11, 202: 12, 301: 21, 302: 22, 401: 6}
MASTER_MAX = 20


# Texts shown by the screens (English; blanks become no-break spaces in the CSV, see main).
MODEL_NAMES = ['Arden', 'Brynn', 'Cato', 'Dara', 'Edric', 'Fay', 'Goblin', 'Wolf', 'Orc', 'Imp', 'Troll', 'Wraith',
               'Golem', 'Drake']
HERO_TITLES = ['The Bold', 'Spear of Dawn', 'Far Eye', 'Storm Rider', 'Night Blade', 'Star Caller']
ITEM_NAMES = ['Coin pouch', 'Gem shard', 'Hero scroll', 'Iron ore', 'Red shard', 'Blue shard', 'Gold shard',
              'Elixir', 'Rune dust', 'Ancient tome']
RUNE_NAMES = {101: 'Flame', 102: 'Flame II', 103: 'Flame III', 104: 'Flame IV', 105: 'Flame V', 201: 'Frost',
              202: 'Frost II', 301: 'Thunder', 302: 'Thunder II', 401: 'Heal'}
TOWN_NAMES = ['Green Vale', 'Ember Hills', 'Frost Reach', 'Sun Coast']
FEATURES = {1: 'rune forge', 3: 'trial tower', 6: 'rune upgrade', 7: 'arena', 11: 'wild battles', 12: 'towers 3 and 4',
            23: 'towers 5 and 6', 29: 'towers 7 and 8', 35: 'towers 9 and 10', 40: 'towers 11 and 12'}
# Each task's text says what its kind (CONDITIONTYPE) counts.
TASK_TEXTS = {1: ('First steps', 'Clear stage 1-1'), 2: ('Grow stronger', 'Win 5 wild battles'),
              3: ('Daily battles', 'Clear stage 1-1 three times'), 4: ('Summoner', 'Summon a hero'),
              5: ('Rune smith', 'Forge a rune'), 6: ('Trainer', 'Train skills twice'),
              7: ('Comrade', 'Join a corps'), 8: ('Odd job', 'A task of another kind'),
              9: ('Daily greeting', 'Sign in today')}
SKILL_WORDS = ['Slash', 'Pierce', 'Volley', 'Charge', 'Ambush', 'Fireball', 'Rage', 'Guard', 'Roar', 'Bless']


def skill_name(i):
    return f'{SKILL_WORDS[i % len(SKILL_WORDS)]} {i - 1000}'


def hero_skill(h, k):  # k: 1 attack, 2 active, 3 captain, 4 passive, 5 random
    return 1000 + (h - 1) * 5 + k


@table('functionopen')
def _():
    return [filled('functionopen', dict(FUNCTIONID='arena', CONDITIONS=10, FUNCTION='open_arena')),
            filled('functionopen', dict(FUNCTIONID='tower', CONDITIONS=15, FUNCTION='open_tower'))]


@table('vipprerogative')
def _():
    return [filled('vipprerogative', dict(VIPID=v, PRICE=v * 100, DIAMOND=v * 10, GOLD=v * 1000), default=v)
            for v in (0, 1)]


@table('vip')
def _():
    cols, _ = header_of('vip')
    rows = []
    for v in range(4):
        values = {c: v * 100 + i for i, c in enumerate(cols)}
        values['VIPID'] = v
        rows.append(row('vip', **values))
    return rows


@table('playerlvup')
def _():
    rows = []
    ids = [1, 3, 6, 7, 11, 12, 23, 29, 35, 40]
    extra = [2, 4, 5, 8, 9, 10, 13, 14, 15, 16, 17]
    for n, i in enumerate(sorted(ids + extra)):
        lv = min(2 + n, MASTER_MAX)
        feature = FEATURES.get(i, 'more rewards')
        rows.append(row('playerlvup', LVUPID=i, LV=lv, TEXT1=f'Level {lv} reached!',
                        TEXT2='nil' if i in (3, 9, 15) else f'Now open: {feature}', TEXT3=f'Opens at level {lv}: {feature}'))
    rows[-1][1] = rows[-2][1]  # two rows at one level
    return rows


@table('towerdisplay')
def _():
    return [row('towerdisplay', TOWERDISPLAYID=10, MAPID=1, LONGSCENCE='tower/tower_long_1.png', LITTLESCENCE='tower/tower_small_1.png',
                ENEMY1=100001, ENEMY2=100002, ENEMY3=-1, ENEMY4=100003, ENEMY5=-1, ENEMY6=-1),
            row('towerdisplay', TOWERDISPLAYID=20, MAPID=3, LONGSCENCE='tower/tower_long_2.png', LITTLESCENCE='tower/tower_small_2.png',
                ENEMY1=100004, ENEMY2=100005, ENEMY3=100006, ENEMY4=100007, ENEMY5=100008, ENEMY6=-1)]


@table('charge')
def _():
    # Each pack is the store product of its place in the store's list (ids and prices as the store
    # lists them): com.korvane.velm<N>DMs sells N diamonds, the last is the month card (TYPE 2).
    ids = [928380116, 928376653, 928380300, 928376494, 928380091, 928380201, 939962842]
    diamonds = [60, 300, 980, 1980, 3280, 6480, 300]
    prices = [6, 30, 98, 198, 328, 648, 30]
    # Only the bonus of these is once only: the packs themselves sell again, without it, so the
    # description once bought (LISTDES1) says the bonus was had, not that the pack is gone.
    limited = {928376494, 928380201, 928376653}
    rows = []
    # the month card leads the list; the shop keeps the pack at position 7 off its list
    positions = {928380116: 7, 939962842: 1}
    for k, cid in enumerate(ids, start=1):
        month = k == 7
        d = diamonds[k - 1]
        real = d if month else d + d // 10
        des = ('nil' if k == 3 else '30 days of diamonds' if month
               else f'Get {real} on the first purchase' if cid in limited else f'Get {real} with the bonus')
        rows.append(row('charge', CHARGEID=cid, POSITION=positions.get(cid, k), RMB=prices[k - 1], DIAMOND=d,
                        LISTNAME='Month card' if month else f'{d} diamonds', ICON=f'shop/charge_{k}.png',
                        LISTDES=des, TYPE=2 if month else 1, REALDIAMOND=real, DIAMOND1=100 if month else d // 10,
                        LISTDES1=f'Bonus received: each purchase now gives {d}' if cid in limited else 'nil'))
    return rows


@table('ramdonbattlec')
def _():
    def r(i, m):
        return row('ramdonbattlec', RANDOMBATTLEID=i, MAP=m, PLAYERGRADE=10 * i, NAME=f'Wild battle {i}', DES='Beat the strong foes',
                   BG=f'random/bg_{i}.png', BATTLEBG='scene/battle_2.png', MONSTER1=100001, MONSTER2=100002,
                   MONSTER3=-1, MONSTER4=100004, MONSTER5=-1, REWORD1=1000001, REWORD2=1000002, REWORD3=-1,
                   REWORD4=-1, REWORD5=-1)
    return [r(1, 4), r(2, 4), r(3, -1)]


@table('newguide')
def _():
    """Tutorial steps of the home screens; each names a widget or building the screen has."""
    def g(i, screen, ctype, c1, c2, c3, rtype, r1, module, step, trig=2, r2=0, x=0, y=0):
        return row('newguide', GUIDEID=i, TRIGGERTYPE=trig, TRIGGERPARA=screen, CONDITIONTYPE=ctype,
                   CONDITIONPARA1=c1, CONDITIONPARA2=c2, CONDITIONPARA3=c3, RESULTTYPE=rtype, RESULTPARA1=r1,
                   RESULTPARA2=r2, RESULTPARA3=x, RESULTPARA4=y, RESULTPARA5=module, RESULTPARA6=step,
                   REMARK1='nil', REMARK2='nil')
    # Main-map steps are fingers (they let the map's touches through); the one dialog is on the
    # city lord screen. A widget's finger is placed from the widget's anchor point, which for
    # buttons and pictures is their centre: no offset.
    return [g(1, 'GameMainScene', 1, 0, 1, 1, 2, 'jiaowai', 1, 1, trig=1, y=60),
            g(2, 'GameMainScene', 1, 1, 1, 1, 2, 'Btn_task', 1, 2),
            g(3, 'task_1.json', 1, 1, 1, 2, 2, 'Tab_daily', 2, 1),
            g(4, 'chengzhu_1.json', 1, 1, 1, 1, 1, 'Your rank grows as you win. Rank up when ready.', 3, 1),
            g(5, 'bianduifirst_1.json', 1, 1, 1, 1, 2, 'autobtn', 4, 1),
            g(6, 'jiaowai_zhuzhen.json', 2, 1, 1, 1, 2, 'Button_783', 5, 1),
            g(7, 'mainscene_1.json', 0, 0, 6, 1, 1, 'A step that is never shown.', 6, 1)]


@table('heroexp')
def _():
    return [row('heroexp', LEVEL=lv, D=lv * 10, C=lv * 12, B=lv * 15, A=lv * 20, S=lv * 30) for lv in range(1, MASTER_MAX)]


@table('optional')
def _():
    numbers = [1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 19, 20, 21, 22, 23, 24, 25, 26]
    values = {1: 6, 2: 3, 3: 10, 4: 3, 5: 12, 6: 5, 8: 4, 10: 20, 11: 10, 12: 100, 13: 30, 14: 10, 15: 120, 19: 1,
              20: 1000, 21: 2000, 22: 3000, 23: 20, 24: 50, 25: 10, 26: 20}
    return [row('optional', NUMBER=n, DES=f'option{n}', VALUE=values[n]) for n in numbers]


@table('herotrain')
def _():
    rows, number = [], 1
    for job in range(1, 8):
        for level in range(1, 4):
            item = ITEMS[(job + level) % 4]
            if job == 1 and level == 1:
                item = -1
            if job == 2 and level == 2:
                item = rows[-1][3]  # two rows of one job with the same item
            rows.append(row('herotrain', NUMBER=number, JOB=job, LEVEL=level, ITEMID=item, COUNT=level * 2))
            number += 1
    return rows


@table('magictrain')
def _():
    return [row('magictrain', MAGIC=m, MAGICLEVEL=lv, ITEMID=ITEMS[lv], COUNT=lv * 3)
            for m, lv in [(101, 1), (102, 2), (103, 3), (104, 4), (201, 1), (301, 1)]]


@table('task')
def _():
    # Main tasks (type 1) follow one another in ID order; daily tasks (type 2) come every day.
    # TARGET '1' gives a task whose kind has a screen its Go button; the sign-in (9) has none.
    # p2, p3: the kinds that count in TASKPARA2 or TASKPARA3 (the summons, a checkpoint's
    # clears, runes forged) keep the count there.
    def t(i, ttype, ctype, p1, reward2, num2, target, icon=None, p2=0, p3=0):
        icon = icon or f'task/task_{i}.png'
        return row('task', ID=i, EXID=0, ICON=icon, OPENRANK1=1, OPENRANK2=99, TASKTPYE=ttype, CONDITIONTYPE=ctype,
                   DESCRIBEOFTASK=TASK_TEXTS[i][1], TASKPARA1=p1, TASKPARA2=p2, TASKPARA3=p3,
                   TASKNAME=TASK_TEXTS[i][0], TASKDESCRIPITION=TASK_TEXTS[i][1], REWARD1=1000001, NUM1=100,
                   REWARD2=reward2, NUM2=num2, TARGET=target, REMARKS='nil')
    return [t(1, 1, 1, 101, 1000002, 1, '1', 'task/task_1.png', p3=1), t(2, 1, 2, 5, 1000003, 2, '1'),
            t(3, 2, 1, 101, 1000005, 900002, '1', p3=3), t(4, 2, 6, 3, 1000004, 1, '1', p2=1),
            t(5, 1, 10, 1, 1000006, 1, '1', p3=1), t(6, 2, 8, 2, 1000007, 1, '1'),
            t(7, 1, 14, 1, 1000008, 1, '1'), t(8, 2, 99, 0, 1000009, 1, '1', 'nil'), t(9, 2, 13, 1, 1000010, 1, '0')]


@table('item')
def _():
    return [row('item', ID=i, NAME=ITEM_NAMES[n], RESOURCES=f'item/item_{n + 1}.png') for n, i in enumerate(ITEMS)]


@table('servantmodel')
def _():
    return [row('servantmodel', ID=m, NAME=MODEL_NAMES[m - 1], HEAD=f'head_{m}.png', MODEL=f'char_{m}', SOUND=f'sound/voice_{m}.mp3',
                DIRECTION=m % 2, STARTATTACKTIME1=100 + m, STARTATTACKTIME2=200 + m, TONE=(m - 1) % 5,
                JOB=(m - 1) % 7 + 1, HEIGHT=100 + m, OFSIZE='1') for m in range(1, 15)]


@table('hero')
def _():
    rows = []
    for h, hid in enumerate(HEROES, start=1):
        hp2 = 500 if h == 1 else 500 + 50 * h
        rows.append(row('hero', ID=hid, MODEL=h, NAME=MODEL_NAMES[h - 1], EGG1=1, EGG2=0, EGG3=0, TITLE=HERO_TITLES[h - 1],
                        TEXT=f'{MODEL_NAMES[h - 1]} fights for the realm.',
                        ATTACK=hero_skill(h, 1), SKILL=hero_skill(h, 2), CAPTAIN1=hero_skill(h, 3),
                        CAPTAIN2=hero_skill(h, 4), SLOT=3, INSLOT1=min(h - 1, 5), INSLOT2=5,
                        GEM1=h % 3, GEM2=1, GEM3=2, GEM4=0,
                        EVA1='A', EVA2='B', EVA3='C', EVA4='D', EVA5='E', HP1=500, HP2=hp2, ATK1=100, ATK2=100 + 10 * h,
                        DEF1=20, DEF2=30, LVHP1=10, LVHP2=20, LVATK1=5, LVATK2=8, LVDEF1=1, LVDEF2=2, FREE=0,
                        RED=h, BLUE=h + 1, YELLOW=h + 2, EXP=100 * h, MONEY=50 * h))
    return rows


@table('singlemonster')
def _():
    rows = []
    for n, mid in enumerate(MONSTERS):
        randoms = [1031 + (n % 4), 0, -1, 1036] if n % 2 else [1032, 1033, 0, -1]
        rows.append(row('singlemonster', ID=mid, NAME=MODEL_NAMES[6 + n], MODEL=7 + n, ATTACK=1031 + (n % 2),
                        SKILL=1033 + (n % 3), CAPTAIN1='nil', CAPTAIN2=-1, SLOT=2, RANDOMSKILL1=randoms[0],
                        RANDOMSKILL2=randoms[1], RANDOMSKILL3=randoms[2], RANDOMSKILL4=randoms[3], ATK=80 + 10 * n,
                        HP=400 + 50 * n, GEM1=n % 4 + 1, FREE=0, RED=n, BLUE=n, YELLOW=n))
    return rows


@table('arena')
def _():
    cols, _ = header_of('arena')
    rows = []
    for n, i in enumerate([5, 7, 9]):
        values = {c: (n + 1) * 10 for c in cols}
        values.update(ID=i, MONEY1=600 // (n + 1), MONEY2=25 * (n + 1))
        rows.append(row('arena', **values))
    return rows


BUFF_EFFECTS = [1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 15, 16, 17, 18, 19, 1, 2, 11, 1]


@table('buff')
def _():
    rows = []
    for i, effect in enumerate(BUFF_EFFECTS, start=1):
        special, stype, blow, btype, music = 'nil', 0, 'nil', 0, 'nil'
        if i == 1:
            special, stype, music = 'fire', 1, 'sound/fire.mp3'
        elif i == 2:
            special, stype, blow, btype, music = 'slash', 2, 'spark', 3, 'sound/hit.mp3'
        elif i == 3:
            special, stype = 'battle/arrow.png', 4
        elif i == 4:
            special, stype, blow, btype = 'battle/fireball.png', 5, 'fire', 1
        elif i == 5:
            blow, btype = 'slash', 2
        elif i == 6:
            special, stype = 'spark', 3
        rows.append(row('buff', ID=i, TEXT=f'Effect {i}', LAST=0, EXCLUSION=0, SPECIAL=special, ATTACKX=0, ATTACKY=0,
                        ATTACKTIME=0, SPECIALTYPE=stype, BLOW=blow, BLOWTYPE=btype, BLOWX=0, BLOWY=0, BLOWTIME=0,
                        TYPE=i % 2, EFFECT=effect, MUN=10 + i, ROUND=2 if effect in (5, 6) else 0, ACT=0, X=0, Y=0,
                        SOLOORNOT=i % 2, BUFFMUSIC=music))
    return rows


def buff_of_effect(effect):
    return BUFF_EFFECTS.index(effect) + 1


@table('checkpoint')
def _():
    cols, types = header_of('checkpoint')
    rows = []
    # Chapter 3 is long enough for its list to scroll.
    for chapter, points in ((1, 3), (2, 3), (3, 10)):
        for point in range(1, points + 1):
            cid = chapter * 100 + point
            v = {c: 0 for c, t in zip(cols, types) if t == 'i'}
            v.update(ID=cid, NAME=f'Stage {chapter}-{point}', TEXT=f'Chapter {chapter}', CHAPTER=chapter, POINT=point,
                     SCENCE=f'scene/battle_{chapter}.png', LITTLESCENCE=f'scene/stage_{chapter}_{point}.png', PHY=6)
            for star in (1, 2, 3):
                slots = [MONSTERS[(cid + star + k) % 8] for k in range(6)] + [-1, -1, -1, 0]
                if cid == 101 and star == 1:
                    slots[0] = -1  # figure taken from the second slot
                if cid == 102 and star == 3:
                    slots = [HEROES[0], -1, 0, MONSTERS[1], -1, -1, -1, -1, -1, -1]
                for k, value in enumerate(slots[:9], start=1):
                    v[f'FORMATION{star}{k}'] = value
                v[f'FORMATION{star}0'] = slots[9]
                signs = [RUNES[(cid + star) % 10], -1, RUNES[(cid + star + 3) % 10], -1]
                for k, value in enumerate(signs, start=1):
                    v[f'SIGN{star}{k}'] = value
                # The third item (elixir, rune dust or tome) never repeats the first or the last.
                rewards = [ITEMS[point % len(ITEMS)], HEROES[chapter], ITEMS[7 + point % 3], ITEMS[star]]
                for k, value in enumerate(rewards, start=1):
                    v[f'REWARD{star}{k}'] = value
                    v[f'REWARDNUM{star}{k}'] = 1
                    v[f'REWARDRATE{star}{k}'] = 500
                v[f'EXP{star}'] = 10 * cid * star
                v[f'MONEY{star}'] = 20 * cid * star
                for k in range(1, 5):
                    v[f"{['ONE', 'TWO', 'THREE'][star - 1]}{k}"] = k
            v['MONSTER'] = MONSTERS[point % len(MONSTERS)]
            rows.append(row('checkpoint', **v))
    return rows


MAPS = [  # id, type, chapter, point, file
    (1, 1, 1, 1, 'map/tower1_1.tmx'),
    (2, 1, 1, 2, 'map/tower1_2.tmx'),
    (3, 1, 2, 1, 'map/tower2_1.tmx'),
    (4, 2, 0, 0, 'map/dan_1.tmx'),
    (5, 2, 0, 0, 'map/dan_2.tmx'),
    (6, 2, 0, 0, 'map/dan_3.tmx'),
]
# The tower screen names a tower by its first map's text.
MAP_TEXTS = {1: 'Ember Tower', 2: 'Ember Tower floor 2', 3: 'Frost Tower', 4: 'Ladder trial 1', 5: 'Ladder trial 2',
             6: 'Ladder trial 3'}
# What a floor gives: the tower screen's Reward line shows it.
MAP_REWARDS = {1: 'Coins and runes', 2: 'Coins and heroes', 3: 'Coins and gems', 4: 'Coins', 5: 'Coins and runes',
               6: 'Coins and heroes'}


@table('map')
def _():
    return [row('map', ID=i, TEXT=MAP_TEXTS[i], SCENE=f'scene/battle_{1 + i % 3}.png', TYPE=t, CHAPTER=c, POINT=p,
                CLASS=0, NAME=f, COORDINATE1=1, COORDINATE2=1, PICTURE='nil', FIND=0, DATE='nil', DES=MAP_REWARDS[i])
            for i, t, c, p, f in MAPS]


@table('dan')
def _():
    rows = []
    for i in range(1, 11):
        # Rising from rank 2 asks for level 5: the returning player of the home screens' runs.
        rows.append(row('dan', ID=i, NAME=f'Rank {i}', PICTURE=f'dan/dan_{i}.png', LEVEL=max(1, (i - 1) * 5),
                        PRESTIGE=i * 100, GOLD=i * 1000,
                        PASS=[101, 102, 103, 201, 202, 203][(i - 1) % 6], DEKARON1=4, DEKARON2=5 if i % 2 else -1,
                        DEKARON3=-1, DEKARON4=-1, DEKARON5=-1, DEKARON6=-1, TIME=600, NUMBER=5, PRICE1=20, PRICE2=10,
                        PRICE3=50, LIMIT=10, MONEY=100 * i, JEWEL=i, HP=155, ATK=100 + i))
    return rows


@table('egg')
def _():
    cols, _ = header_of('egg')
    rows = []
    for i, name in [(1, 'Coin egg'), (2, 'Diamond egg'), (3, 'Friend egg')]:
        values = {c: i for c in cols}
        values.update(ID=i, NAME=name, MONEY1=10 * i, MONEY2=90 * i)
        rows.append(row('egg', **values))
    return rows


@table('fight')
def _():
    weights = {1: 1, 2: 10, 3: 5, 11: 2, 12: 3, 13: 4, 14: 5, 15: 6}
    return [row('fight', ID=i, NAME=f'weight{i}', NUM=n) for i, n in weights.items()]


@table('guideid')
def _():
    return [row('guideid', ID=i, SENTENCE=f'Guide line {i}', MODEL=f'char_{i}', SOUND='nil') for i in (1, 2)]


@table('jfshop')
def _():
    return [row('jfshop', ID=i, MONEY=100 * i, TEXT=f'Score reward {i}', REWARD1=ITEMS[i], REWARD2=-1, REWARD3=-1)
            for i in range(1, 6)]


@table('jtshop')
def _():
    rows = []
    for i in (1, 2):
        values = {f'HERO{k}': 0 for k in range(1, 43)}
        values.update(HERO1=HEROES[0], HERO2=0, HERO3=HEROES[1], HERO4=-1, HERO5=HEROES[i + 1])
        values.update(ID=i, MONEY=500 * i)
        rows.append(row('jtshop', **values))
    return rows


@table('legion')
def _():
    cols, _ = header_of('legion')
    rows = []
    for lv in range(1, 11):
        values = {c: lv for c in cols}
        values.update(LV=lv, LV1=1000 * lv, TO1=20 + 5 * lv)
        rows.append(row('legion', **values))
    return rows


@table('magic')
def _():
    rows = []
    for n, rid in enumerate(RUNES):
        cls, level = rid // 100, rid % 100
        rows.append(row('magic', ID=rid, NAME=RUNE_NAMES[rid], CLASS=cls, LEVEL=level, LIMIT=0, SCRIPT=f'{RUNE_NAMES[rid]} rune of level {level}', ATT=0,
                        SIGN=RUNE_SIGNS[rid], SKILL=1041 + n, CONSUME1=cls % 3 + 1, CONSUME2=2 + level, CD=0,
                        FORMULA1=2 if level == 1 else (1 if n % 2 else 3), FORMULA2=6 + n % 3, FORMULA3=5 * level,
                        MONEY1=100 * level, MONEY2=200 * level, CHANCE=1000 - 150 * level))
    # Runes the battle's rune tutorial draws a path for (600000 + k, path family k div 10),
    # cheap in the stone the first round gives, each with the gesture of its path; and one
    # (k = 5) it only points at.
    for k, sign in ((2, 1), (5, 1), (12, 2), (22, 3), (32, 6), (42, 5), (52, 4)):
        rid = 600000 + k
        rows.append(row('magic', ID=rid, NAME=f'Guide {k}', CLASS=7, LEVEL=1, LIMIT=0, SCRIPT=f'Guide rune {k}', ATT=0,
                        SIGN=sign, SKILL=1041 + k // 10, CONSUME1=1, CONSUME2=1, CD=0, FORMULA1=2, FORMULA2=6,
                        FORMULA3=5, MONEY1=100, MONEY2=200, CHANCE=850))
    return rows


@table('master')
def _():
    rows = []
    for lv in range(1, MASTER_MAX + 1):
        # master.csv names PHY twice (stamina cap, then a second value), so it is built by position
        # starters and alternates grow with the level (1, 3, 4, 5 then 6 starters)
        dep = 1 if lv == 1 else 3 if lv < 4 else 4 if lv < 10 else 5 if lv < 15 else 6
        alt = 1 if lv < 10 else 2 if lv < 15 else 4
        rows.append([lv, 100 * lv, 50 + lv, 1, 6, lv, dep, alt,
                     6 if lv == MASTER_MAX else min(4, 1 + lv // 5), min(4, 1 + lv // 5), 20, 5, 5, lv])
    return rows


@table('money')
def _():
    return [row('money', ID=i, TEXT=f'Price {i}', UPDOWN=0, COIN=i * 10, NUMBER=i, LIMIT=i * 100 if i >= 8 else 0,
                COUNT=5 if i in (5, 6) else 0) for i in range(1, 11)]


@table('monster')
def _():
    rows = []
    for n in range(6):
        gid = 500001 + n
        formation = [MONSTERS[(n + k) % 8] for k in range(5)] + [-1] * 5
        if n == 1:
            formation[0], formation[1] = 0, HEROES[2]
        v = {f'FORMATION{k}': formation[k - 1] for k in range(1, 11)}
        v.update({f'SIGN{k}': (RUNES[(n + k) % 10] if k % 2 else -1) for k in range(1, 5)})
        for k in range(1, 5):
            v.update({f'REWARD{k}': ITEMS[k] if k < 3 else -1, f'REWARDNUM{k}': 1, f'REWARDRATE{k}': 300})
        v.update(ID=gid, NAME=f'Monster band {n + 1}', CLASS=1, MONSTER=formation[1] if n == 1 else formation[0], PHY=4,
                 EXP=30 + n, MONEY=50 + n)
        rows.append(row('monster', **v))
    return rows


SYLLABLES = ['Al', 'Bri', 'Cor', 'Dan', 'El', 'Fen', 'Gar', 'Hal', 'Ith', 'Jor', 'Kel', 'Lin', 'Mor', 'Nel', 'Or',
             'Per', 'Quin', 'Ros', 'Sil', 'Tor', 'Ul', 'Vin']


@table('name')
def _():
    return [row('name', ID=i, NAME=SYLLABLES[i % len(SYLLABLES)] + SYLLABLES[(i * 7) % len(SYLLABLES)].lower(),
                SIGN=0 if i <= 148 else (1 if i <= 271 else 2)) for i in range(1, 372)]


PORTALS = [(800001, 1, 2, 0, 0), (800002, 2, 2, 3, 2), (800003, 3, 1, 0, 0)]


@table('portal')
def _():
    return [row('portal', ID=i, MAP=m, TARGET=t, COORDINATE1=x, COORDINATE2=y, PICTURE='map/portal.png')
            for i, m, t, x, y in PORTALS]


@table('randomskill')
def _():
    rows = []
    for h, hid in enumerate(HEROES, start=1):
        skills = {f'RANDOMSKILL{k}': 1001 + ((h * 3 + k) % 30) for k in range(1, 16)}
        skills['RANDOMSKILL15'] = skills['RANDOMSKILL1']  # a repeat
        rows.append(row('randomskill', HEROID=hid, **skills))
    return rows


@table('skill')
def _():
    rows = []

    # DISTANCE (0 melee: the caster runs to its targets) and DISPLAY (1 shows the skill's
    # name) only change how a battle is shown, never its course.
    def s(i, cls, lv, goal, buff, time, odds, son=-1, act='attack', distance=1, display=0):
        rows.append(row('skill', ID=i, NAME=skill_name(i), TEXT=f'{skill_name(i)}: strikes the foe.', CLASS=cls, LV=lv, ICON=f'skill/skill_{i}.png',
                        RANDOM=0, EXCLUSION=i % 3, DISTANCE=distance, TONE=0, GOAL=goal, BUFF=buff, TIME=time, ODDS=odds,
                        ACT=act, SON=son, DISPLAY=display))
    captain_effects = [15, 16, 17, 18, 19, 15]
    for h in range(1, 7):
        s(hero_skill(h, 1), 10 + h, 1, 1, buff_of_effect(1), 1, 1000, distance=h % 2)
        s(hero_skill(h, 2), 20 + h, 2, 2 + h, buff_of_effect([2, 3, 5, 6, 11, 13][h - 1]), 3, 600,
          act='attack2' if h == 1 else 'attack', display=1)
        s(hero_skill(h, 3), 30 + h, 1, 12, buff_of_effect(captain_effects[h - 1]), 0, 1000)
        s(hero_skill(h, 4), 40 + h, 1, 12, buff_of_effect(7 if h % 2 else 8), 0, 1000)
        s(hero_skill(h, 5), 50 + h, 1, 8 + h, buff_of_effect(4 if h % 2 else 12), 2, 500)
    # monster skills; 1031 and 1032 share CLASS and LV
    for i in range(1031, 1041):
        s(i, 60 if i in (1031, 1032) else 60 + i - 1030, 1, 1 + (i - 1031) % 16, buff_of_effect(1), 1, 800,
          distance=i % 2)
    # rune skills: 1041 -> 1042 -> 1043 chain, 1044 names itself
    for n, i in enumerate(range(1041, 1051)):
        son = {1041: 1042, 1042: 1043, 1044: 1044}.get(i, -1)
        s(i, 70 + n, 1, [1, 2, 4, 5, 9, 13, 14, 16, 11, 3][n], [17, 18, 19, 20, 1, 2, 3, 9, 10, 11][n], 1, 1000, son)
    return rows


@table('text')
def _():
    return [row('text', ID=i, SCRIPT=f'Text {i}') for i in (1, 2)]


@table('train')
def _():
    # One row per training slot 0..4; GRASP is in tenths of a percent.
    return [row('train', SEAT=seat, RANK=seat * 5, PRICE=seat * 100, TIME=3600 * (seat + 1), GRASP=(seat + 1) * 100,
                RELIEVE=seat, EXP=(seat + 1) * 50, MONEY1=100, MONEY2=200, MONEY3=300, MONEY4=400, MONEY5=500)
            for seat in range(0, 5)]


UITEXTS = {
    # dialogs and jobs
    'que_ding': 'OK', 'qu_xiao': 'Cancel', 'shi_fou_tui_chu_you_xi': 'Leave the game?',
    'nin_yi_yu_fu_wu_qi_shi_qu_lian_jie': 'The connection to the server was lost.',
    'ti_shi_wei_ding_yi': 'Notice %d', 'bai_fen_bi': '%d%%',
    'jian_bing': 'Swordsman', 'qiang_bing': 'Lancer', 'gong_bing': 'Archer', 'qi_bing': 'Cavalry',
    'an_sha_zhe': 'Assassin', 'mo_fa_shi': 'Mage', 'kuang_zhan_shi': 'Berserker',
    # system tips by id
    'ying_xiong_bei_bao_kong_jian_bu_zu': 'Your hero bag is full.', 'suo_xv_zhan_ji_bu_zu': 'Not enough battle merit.',
    'suo_xv_sheng_wang_bu_zu': 'Not enough prestige.', 'suo_xy_ji_fen_bu_zu': 'Not enough score points.',
    'suo_xv_jin_bi_bu_zu': 'Not enough coins.', 'suo_xv_zuan_shi_bu_zu': 'Not enough diamonds.',
    'suo_xv_you_qing_dian_bu_zu': 'Not enough friend points.',
    'suo_xv_jun_tuan_gong_xian_bu_zu': 'Not enough corps contribution.',
    'suo_xv_hong_bao_shi_sui_pian_bu_zu': 'Not enough red gem shards.',
    'suo_xv_lan_bao_shi_sui_pian_bu_zu': 'Not enough blue gem shards.',
    'suo_xv_huang_bao_shi_sui_pian_bu_zu': 'Not enough yellow gem shards.',
    'suo_xv_ti_li_bu_zu': 'Not enough stamina.', 'zeng_yu_mo_li_da_dao_shang_xian': 'No stamina gifts left today.',
    'ling_qu_mo_li_da_dao_shang_xian': 'No stamina left to collect today.',
    'nin_de_hao_you_shang_xian_yi_man': 'Your friend list is full.',
    'dui_fang_hao_you_shang_xian_yi_man': 'Their friend list is full.',
    # login road
    'deng_lu_fu_wu_qi_wei_xiang_ying': 'The login server does not answer.',
    'you_xi_fu_wu_qi_wei_xiang_ying': 'The game server does not answer.',
    'yong_hu_ming_huo_mi_ma_cuo_wu': 'Wrong name or password.', 'yong_hu_ming_yi_zhu_ce': 'That name is taken.',
    'chong_fu_deng_lu': 'This account logged in elsewhere.',
    'liang_ci_shu_ru_de_mi_ma_bu_yi_zhi': 'The two passwords differ.',
    'mi_ma_bi_xu_wei': 'Passwords have 6 to 14 characters.',
    'yong_hu_ming_bi_xu_wei': 'Names have 6 to 14 letters or digits.', 'yong_hu_zhang_hao': 'Your account is saved.',
    'kong_xian': 'Open', 'yong_ji': 'Busy', 'bao_man': 'Full',
    'qing_xian_xuan_ze_mo_fa_shi_de_xing_bie': 'Choose your hero first.',
    'zhu_ren_qing_wen_zen_me_cheng_hu_nin_ne': 'Master: what is your name?',
    # home
    'nin_bu_neng_ling_jiang_li!': 'Today\'s reward is already taken.',
    'sheng_ji_zhi_jie_de_tiao_jian_bu_zu': 'The rank-up conditions are not met.',
    'gong_xin_nin_huo_de': 'Well done %s!', 'di_ji_nan_du': 'Rank %d',
    'gong_xi_nin_huo_de_jinbi': 'You received %d coins.', 'gong_xi_nin_huo_de_zuan_shi': 'You received %d diamonds.',
    'gong_xi_nin_huo_de_jinbi_one': 'You received %d coin.', 'gong_xi_nin_huo_de_zuan_shi_one': 'You received %d diamond.',
    'qing_ming_tian_ji_xu': 'Come back tomorrow!', 'nin_de_ti_li_bu_zu': 'Not enough stamina.',
    'xv_yao_sha_guang_suo_you_de_guai_wu': 'Defeat every monster first.',
    'mei_you_you_jian': 'No mail.', 'mei_you_ren_wu': 'No tasks here.',
    'ren_wu_jiang_li': 'Task rewards:', 'xin_ying_ling': 'New hero:',
    # social
    'nin_de_ti_li_yi_man_bu_neng_huo_qu_ti_li': 'Your stamina is full.',
    'hao_you_to_last_limit': 'Friend places are at their maximum.', 'zuan_shi_bu_zu': 'Not enough diamonds.',
    'is_or_not_cost_to_buy_friend_limit': 'Buy more friend places?', 'buy_friend_limit': 'for 5 more places',
    'mei_you_hao_you': 'No friends yet.', 'mei_you_hao_you_shen_qing': 'No friend requests.',
    'qing_xian_xuan_ze_hao_you_shen_qing': 'Tick someone in the list first.',
    'mei_you_jun_tuan': 'No corps yet: found the first one.',
    'qing_shu_ru_jun_tuan_ming_cheng': 'Enter a name for the corps.',
    'mo_sheng_ren': 'Stranger', 'shi_jie': 'World', 'jun_tuan': 'Corps', 'shi_jie_new': '[World] ',
    'si_liao': '[Private] ', 'jun_tuan_new': '[Corps] ', 'mao_hao': ': ',
    'liao_tian_nei_rong_tai_chang': 'Message too long to send.',
    'tuan_zhang': 'Leader', 'fu_tuan_zhang': 'Deputy', 'jun_tuan_cheng_yuan': 'Member', 'tian_qian_2': ' d ago',
    'jun_tuan_deng_ji_tip': 'Raises the corps level.', 'jun_tuan_ren_shu': 'Member cap',
    'jin_bi_diao_luo': 'Coin drops', 'jin_bi_diao_luo_tip': 'More coins from battles.',
    'jin_bi_zeng_jia_bi_lv': 'Coin bonus', 'jian_zhi_qi_shi': 'Sword spirit', 'jia_bing_tip': 'Strengthens swordsmen.',
    'jian_bing_gong_xue_zeng_fu': 'Swordsman bonus', 'qiang_zhi_qi_shi': 'Lance spirit',
    'qiang_bing_tip': 'Strengthens lancers.', 'qiang_bing_gong_xue_zeng_fu': 'Lancer bonus',
    'gong_zhi_qi_shi': 'Bow spirit', 'gong_bing_tip': 'Strengthens archers.', 'gong_bing_gong_xue_zeng_fu': 'Archer bonus',
    'qi_bing_label': 'Rider spirit', 'qi_bing_tip': 'Strengthens cavalry.', 'qi_bing_gong_xue_zeng_fu': 'Cavalry bonus',
    'an_sha_zhe_label': 'Shadow spirit', 'ci_ke_tip': 'Strengthens assassins.', 'ci_ke_gong_xue_zeng_fu': 'Assassin bonus',
    'mo_shu_shi_label': 'Arcane spirit', 'fa_shi_tip': 'Strengthens mages.', 'fa_shi_gong_xue_zeng_fu': 'Mage bonus',
    'kuang_zhan_shi_label': 'Fury spirit', 'kuang_zhan_tip': 'Strengthens berserkers.',
    'kuang_zhan_gong_xue_zeng_fu': 'Berserker bonus', 'shang_dian_gai_lv': 'Corps shop',
    'shop_tip': 'More offers in the corps shop.', 'shang_dian_kai_qi_wei_zhi_shu_liang': 'Offers',
    'jin_bi_bu_zu': 'Not enough coins.', 'juan_xian_da_dao_shang_xian': 'Today\'s donations are used up.',
    'juan_xian_jin_bi': 'You gave %d coins to the corps.', 'juan_xian_zuan_shi': 'You gave %d diamonds to the corps.',
    'juan_xian_jin_bi_one': 'You gave %d coin to the corps.', 'juan_xian_zuan_shi_one': 'You gave %d diamond to the corps.',
    # heroes, teams, runes
    'bian_dui': 'Team ', 'mo_ren_bian_dui': 'Default team', 'bei_yong_bian_dui': 'Spare team',
    'kong_bian_dui_bu_ke_she_zhi_wei_mo_ren_bian_dui': 'An empty team cannot be the default.',
    'kong_bian_dui_bu_ke_chu_zhan': 'An empty team cannot fight.',
    'shang_zhen_ying_xiong_wei_kong': 'Put at least one of your own\\nheroes on the field.',
    'wu_fa_shang_zhen_di_yi_ti_bu': 'No reserve place is open yet.',
    'wu_fa_shang_zhen_di_san_ti_bu': 'The third reserve place is still locked.',
    'wu_fa_shang_zhen_di_san_shou_fa': 'The third starter place is still locked.',
    'wu_fa_shang_zhen_di_si_shou_fa': 'The fourth starter place is still locked.',
    'wu_fa_shang_zhen_di_wu_shou_fa': 'The fifth starter place is still locked.',
    'wu_fa_shang_zhen_di_yi_shou_fa': 'No starter place is open yet.',
    'wu_fa_shang_zhen_di_er_shou_fa': 'The second starter place is still locked.',
    'wu_fa_shang_zhen_di_liu_shou_fa': 'The sixth starter place is still locked.',
    'shou_fa_yi_man': 'The team is full: take a starter out first.',
    'wu_fa_shang_zhen_di_er_ti_bu': 'The second reserve place is still locked.',
    'wu_fa_shang_zhen_di_si_ti_bu': 'The fourth reserve place is still locked.',
    'ti_bu_yi_man': 'Every reserve place is taken: take one out first.',
    'deng_ji': 'Lv', 'wu_ji_neng': 'No skill', 'xun_lian_you_ji_hui_huo_de': 'Training may teach a skill here.',
    'ling_zhou_he_cheng_cheng_gong': 'Rune crafted!', 'ling_zhou_sheng_ji_cheng_gong': 'Rune upgraded!',
    'ling_zhou_sheng_ji_shi_bai': 'The rune upgrade failed.',
    # summons
    'mei_you_de_dao_ying_ling': 'No hero was obtained.',
    # training
    'ji_kai_qi': 'Unlocks at Lv %d', 'zuan_shi_kai_qi': ' diamonds to unlock', 'ling_wu_ji_neng': ' skill chance',
    'shi_fou_shi_yong_wu_zuan_shi_qing_ling': 'Finish now for %d diamonds?', 'yi_wang_cheng_gong': '%s was forgotten.',
    'shi_fou_hua_fei_zuan_shi_kai_qi': 'Unlock this slot for %d diamonds?',
    'zuan_shi_kai_qi_one': ' diamond to unlock', 'shi_fou_shi_yong_wu_zuan_shi_qing_ling_one': 'Finish now for %d diamond?',
    'shi_fou_hua_fei_zuan_shi_kai_qi_one': 'Unlock this slot for %d diamond?',
    'kai_qi_shi_bai': 'The slot could not be unlocked.',
    'qing_xuan_ze_sheng_ji_ying_ling': 'Choose a hero to level up.',
    'jin_bi_bu_zu_wu_fa_sheng_ji': 'Not enough coins to level up.', 'sheng_ji_cai_liao_bu_zu': 'Not enough materials.',
    'zi_dong_mei_you_cai_liao': 'No idle grade D or C hero to use.',
    'mei_you_kong_xian_ying_ling': 'No idle hero to use as material.',
    # campaign, arena, tower, shops
    'bu_xian_ci_shu': 'Unlimited', 'xu_yao_quan_bu_tong_guan_cai_ke_yi_sao_dang': 'Clear this stage first to sweep it.',
    'xu_xian_tong_guan_jian_dan': 'Locked: clear %s on Easy first.',
    'xu_xian_tong_guan_pu_tong': 'Locked: clear %s on Normal first.',
    'xu_xian_tong_guan_jing_ying': 'Locked: clear %s on Elite first.',
    'gou_mai_guan_qia_tiao_zhan_ci_shu': 'Buy more fights for %d diamonds?\\n(%d of %d bought today)',
    'gou_mai_guan_qia_tiao_zhan_ci_shu_one': 'Buy more fights for %d diamond?\\n(%d of %d bought today)',
    'zuan_shi_bu_zu_shi_fou_gou_mai_zuan_shi': 'Not enough diamonds. Buy some?',
    'miao': ' s', 'fen_zhong': ' min', 'gu_wu_sheng_ming_hua_fei': 'Boost life for %d diamonds?',
    'gu_wu_gong_ji_hua_fei': 'Boost attack for %d diamonds?',
    'jing_ji_chang_shi_lian_ta_tiao_zhan': 'Buy a challenge for %d diamonds? (%d of %d bought)',
    'gu_wu_sheng_ming_hua_fei_one': 'Boost life for %d diamond?', 'gu_wu_gong_ji_hua_fei_one': 'Boost attack for %d diamond?',
    'jing_ji_chang_shi_lian_ta_tiao_zhan_one': 'Buy a challenge for %d diamond? (%d of %d bought)',
    'chong_zhi_ci_shu_da_dao_shang_xian': 'No resets left today.', 'gou_mai_tiao_zhan_ci_shu': 'Buy one more reset?',
    'shi_lian_ta_yi_quan_bu_tong_guan': 'Every floor of this tower is cleared.\\nReset it to climb again.',
    'nin_shi_fou_gou_qing_kong_tiao_zhan_cd': 'Clear the %d min cooldown?',
    'tiao_zhan_leng_que_shi_jian': 'The challenge is cooling down.',
    'chong_zhi_cheng_gong': 'Payment complete!', 'bao_yue_zhuang_tai': 'Month card days left: %d.',
    'chong_zhi_cheng_gong_zuan_shi': 'Payment complete: the %d diamonds pack!',
    'chong_zhi_cheng_gong_yue_ka': 'Payment complete: the month card!',
    'chong_zhi_shi_bai': 'The payment did not go through.\\nNothing was charged.',
    'chong_zhi_wei_que_ren': 'The payment was not confirmed.\\nPlease contact support.',
    'chong_zhi_deng_dai': 'Payment received.\\nIt will be credited once the server confirms it.',
    'ti_li_gou_mai': 'Buy stamina', 'tip_buy_phy': 'Buy %d stamina?\\n(%d of %d bought today)',
}


@table('uitext')
def _():
    return [row('uitext', ID=k, SCRIPT=v) for k, v in UITEXTS.items()]


@table('firstfightservant')
def _():
    # A new player's first heroes (the client never reads this table; the stand-in's server
    # gives them at character creation): SEAT is the place in the default battle array (0..5
    # starters, 6..9 alternates) as far as the player's level opens places, the rest of the
    # heroes stay in the pack; RANDOMSKILL1..4 are skill places 2..5 (0 open, -1 locked). The
    # captain leads strong enough to win the first floors alone.
    def r(seat, hero, skills, gem, atk, hp):
        return row('firstfightservant', SEAT=seat, INDEXID=hero, RANDOMSKILL1=skills[0], RANDOMSKILL2=skills[1],
                   RANDOMSKILL3=skills[2], RANDOMSKILL4=skills[3], GEM=gem, ATK=atk, DEF=20, HP=hp)
    return [r(0, HEROES[0], [0, 0, -1, -1], 1, 200, 2000), r(1, HEROES[2], [0, -1, -1, -1], 2, 120, 700),
            r(6, HEROES[1], [0, -1, -1, -1], 1, 130, 800)]


@table('firstfightrune')
def _():
    # The first team's runes (MAGIC1..4 in its rune places as far as the level opens them): the
    # first guide rune, which the battle's rune tutorial draws, and a plain one for the pack.
    return [row('firstfightrune', ID=1, MAGIC1=600002, MAGIC2=101, MAGIC3=-1, MAGIC4=-1)]


@table('town')
def _():
    return [row('town', ID=i, TEXT=TOWN_NAMES[i - 1], PICTURECLOSED=f'town/town_{i}_closed.png',
                PICTUREOPEN=f'town/town_{i}_open.png')
            for i in (1, 2, 3)]


# ---- map files (written by the kit, tools/kit/maps.py) -----------------------------------------
TILE = 107
# Every map covers the 1024 x 614 screen (at least 10 x 6 cells): the map screen scrolls a map
# but never moves a smaller one off its corner, so whatever lies beside it would show.
MAP_OBJECTS = {  # map id -> (width, height, [(object id, column, row)])
    1: (10, 8, [(500001, 2, 0), (500002, 0, 5), (500003, 1, 3), (800001, 9, 7)]),
    2: (10, 6, [(500004, 4, 3), (800002, 7, 5)]),
    3: (10, 6, [(800003, 5, 5)]),
    4: (10, 8, [(500005, 3, 3)]),
    5: (10, 8, [(500006, 6, 2)]),
    # More monsters than a beaten-monster mask has bits: number k stands at (3 + k // 4, k % 4 * 2).
    6: (12, 8, [(500001 + k % 6, 3 + k // 4, k % 4 * 2) for k in range(34)]),
}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(data)


UNSCALED = {'jfshop', 'jtshop', 'master', 'legion'}


def scaled(name, types, rows, scale):
    if scale == 1 or name in UNSCALED:
        return rows
    out = []
    for copy in range(scale):
        for r in rows:
            key = r[0]
            if types[0] == 's':
                key = key if copy == 0 else f'{key}_{copy}'
            else:
                key = int(key) + copy * 10000000
            out.append((key,) + tuple(r[1:]))
    return out


def table_files(scale=1):
    """{'table/<name>.csv': text} for every table. Blanks inside texts become no-break spaces:
    the CSV reader ends a text at its first blank."""
    files = {}
    for name, cols, types in SCHEMA:
        rows = scaled(name, types, [tuple(r) for r in TABLES[name]()], scale)
        lines = [cols, ','.join('string' if t == 's' else 'int' for t in types), f'{name}:sample_data']
        for r in rows:
            cells = [str(c).replace(' ', '\u00a0') for c in r]
            for c in cells:
                assert c and ',' not in c and not any(ch in ' \t\r\n\v\f' for ch in c), (name, c)
            lines.append(','.join(cells))
        files[f'table/{name}.csv'] = '\n'.join(lines) + '\n'
    return files


def main():
    args = sys.argv[1:]
    scale = 1
    if '--scale' in args:
        i = args.index('--scale')
        scale = int(args[i + 1])
        del args[i:i + 2]
    if '--out' in args:
        args.remove('--out')
    if scale < 1 or len(args) > 1:
        sys.exit('usage: make_sample_tables.py [--scale N] [[--out] DIR]')
    root = args[0] if args else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
    for path, text in table_files(scale).items():
        write(os.path.join(root, path), text)


if __name__ == '__main__':
    main()
