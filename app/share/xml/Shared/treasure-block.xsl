<?xml version="1.0" encoding="UTF-8"?>
<!-- The stat block of a treasure: its coins, one line per item, its notes. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

	<xsl:template match="treasure" mode="block">
		<xsl:call-template name="label"><xsl:with-param name="text">Treasure</xsl:with-param></xsl:call-template>
		<xsl:call-template name="break"/>
		<xsl:if test="currency">
			<xsl:call-template name="label"><xsl:with-param name="text">Coins:</xsl:with-param></xsl:call-template>
			<xsl:call-template name="coins"><xsl:with-param name="currency" select="currency"/></xsl:call-template>
			<xsl:call-template name="break"/>
		</xsl:if>
		<xsl:if test="items/item">
			<xsl:call-template name="label"><xsl:with-param name="text">Items:</xsl:with-param></xsl:call-template>
			<xsl:call-template name="break"/>
			<xsl:apply-templates select="items/item" mode="block"/>
		</xsl:if>
		<xsl:if test="not(currency) and not(items/item)">
			<xsl:text>Nothing.</xsl:text>
			<xsl:call-template name="break"/>
		</xsl:if>
		<xsl:if test="total-value">
			<xsl:call-template name="label"><xsl:with-param name="text">Total value:</xsl:with-param></xsl:call-template>
			<xsl:value-of select="total-value"/>
			<xsl:call-template name="break"/>
		</xsl:if>
		<xsl:if test="string(notes) != ''">
			<xsl:call-template name="label"><xsl:with-param name="text">Notes:</xsl:with-param></xsl:call-template>
			<xsl:call-template name="rich"><xsl:with-param name="text" select="notes"/></xsl:call-template>
			<xsl:call-template name="break"/>
		</xsl:if>
	</xsl:template>

	<!-- Name (type, cost, weight), then what its mind and curse add. -->
	<xsl:template match="item" mode="block">
		<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
		<xsl:text> (</xsl:text>
		<xsl:call-template name="rich"><xsl:with-param name="text" select="type"/></xsl:call-template>
		<xsl:if test="damage != ''">
			<xsl:text>, </xsl:text>
			<xsl:call-template name="rich"><xsl:with-param name="text" select="damage"/></xsl:call-template>
		</xsl:if>
		<xsl:if test="bonus != ''">
			<xsl:text>, AC </xsl:text>
			<xsl:value-of select="bonus"/>
		</xsl:if>
		<xsl:for-each select="cost">
			<xsl:text>, </xsl:text>
			<xsl:value-of select="@value"/>
			<xsl:text> </xsl:text>
			<xsl:value-of select="@name"/>
		</xsl:for-each>
		<xsl:if test="weight != ''">
			<xsl:text>, </xsl:text>
			<xsl:call-template name="rich"><xsl:with-param name="text" select="weight"/></xsl:call-template>
		</xsl:if>
		<xsl:text>)</xsl:text>
		<xsl:for-each select="intelligent">
			<xsl:text>; intelligent</xsl:text>
			<xsl:if test="alignment">
				<xsl:text> </xsl:text>
				<xsl:call-template name="rich"><xsl:with-param name="text" select="alignment"/></xsl:call-template>
			</xsl:if>
			<xsl:for-each select="abilities/ability">
				<xsl:text>, </xsl:text>
				<xsl:value-of select="abbr"/>
				<xsl:text> </xsl:text>
				<xsl:value-of select="base"/>
			</xsl:for-each>
			<xsl:if test="communication != ''">
				<xsl:text>, </xsl:text>
				<xsl:call-template name="rich"><xsl:with-param name="text" select="communication"/></xsl:call-template>
			</xsl:if>
			<xsl:if test="languages != ''">
				<xsl:text>, speaks </xsl:text>
				<xsl:call-template name="rich"><xsl:with-param name="text" select="languages"/></xsl:call-template>
			</xsl:if>
			<xsl:if test="special-purpose">
				<xsl:text>, purpose: </xsl:text>
				<xsl:call-template name="rich"><xsl:with-param name="text" select="special-purpose"/></xsl:call-template>
			</xsl:if>
			<xsl:if test="primary-abilities/primary-ability | extraordinary-powers/extraordinary-power | purpose-powers/purpose-power">
				<xsl:text>, powers: </xsl:text>
				<xsl:call-template name="list">
					<xsl:with-param name="nodes" select="primary-abilities/primary-ability | extraordinary-powers/extraordinary-power | purpose-powers/purpose-power"/>
				</xsl:call-template>
			</xsl:if>
		</xsl:for-each>
		<xsl:for-each select="cursed">
			<xsl:text>; cursed: </xsl:text>
			<xsl:call-template name="rich"><xsl:with-param name="text" select="description"/></xsl:call-template>
		</xsl:for-each>
		<xsl:call-template name="break"/>
	</xsl:template>

</xsl:stylesheet>
