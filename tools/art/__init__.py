"""The drawings of tools/gen_art.py, one module per kind of picture.

draw (shared helpers) is imported by all; the others import only draw and
each other's figures (tiles.cat_face, dogs.dog_bulldog).
"""
