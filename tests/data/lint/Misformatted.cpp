// A fixture for the lint scripts' test: laid out against .clang-format (the spacing below).
int  Twice( int x ) {
    return x*2;
}
