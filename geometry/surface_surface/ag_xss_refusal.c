/* The one way the general surface/surface intersection refuses a pair it
 * could not trace whole: the host hears why through the error hook, and
 * the caller gets AG_XSS_ERR_UNTRACED. */
#include "geometry/ag_xss_driver.h"

void ag_xss_refuse_untraced(int detail, int* err)
{
    int status = 0;
    ag_call_error_fn(AG_XSS_ERR_UNTRACED, detail, 904, 2, &status);
    *err = AG_XSS_ERR_UNTRACED;
}
