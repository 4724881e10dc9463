<html><body><h1>[REPORT_TITLE]</h1>[REPORT_BODY]</body></html>
