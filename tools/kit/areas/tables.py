"""The 42 sample tables (tools/tablecodec/make_sample_tables.py) written into the kit."""
import make_sample_tables as tables

from kitlib.out import KIT


def build():
    for path, text in tables.table_files().items():
        KIT.add(path, text)
